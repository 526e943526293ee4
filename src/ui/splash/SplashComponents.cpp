/*
 * Binds the component types of the splash and its menus to text names in the registry, then has
 * three of them register their named operations.
 */
#include "ui/splash/SplashComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "ui/splash/IntroController.h"
#include "ui/splash/MainMenuCamra.h"
#include "ui/splash/MenuCameraFlights.h"
#include "ui/splash/SplashAnimManager.h"
#include "ui/splash/SplashLogo.h"
#include "ui/splash/TrackMenuZones.h"

void registerSplashComponents(engine::ComponentRegistry& registry) {
    // The names repeat the class names letter for letter, odd spellings included; data that refers
    // to a component by such a name depends on the exact text.
    registry.add<SplashAnimManager>("SplashAnimManager");
    registry.add<ZommInOnOrvikLogo>("ZommInOnOrvikLogo");
    registry.add<MoveOrvikCircle>("MoveOrvikCircle");
    registry.add<ExpandOrvikOutline>("ExpandOrvikOutline");
    registry.add<RotateProtons>("RotateProtons");
    registry.add<PopIconIn>("PopIconIn");
    registry.add<MoveCameraAndEnableFollow>("MoveCameraAndEnableFollow");
    registry.add<MainMenuCamra>("MainMenuCamra");
    // The shared base, CameraFlightTrigger, is abstract and cannot be created, so its two concrete
    // flights are added instead.
    registry.add<MainMenuMoveCameraRight>("MainMenuMoveCameraRight");
    registry.add<MainMenuMoveCamraLeft>("MainMenuMoveCamraLeft");
    registry.add<IntroController>("IntroController");
    registry.add<IntroCard>("IntroCard");
    registry.add<Startknapp>("Startknapp");
    registry.add<Endlessknap>("Endlessknap");
    registry.add<Normalknapp>("Normalknapp");

    SplashAnimManager::registerOperations();
    MainMenuCamra::registerOperations();
    IntroController::registerOperations();
}
