#pragma once
// The interface layer: canvases drawn over the world, their rectangles, graphics, buttons and the
// event system. Include this one header.
//
// A canvas is a template (data/templates/NAME.json) whose root carries a Canvas (sort order,
// reference resolution, match width or height, optionally a cancel button) and usually a
// RectTransform; the children carry a RectTransform each and what they show or do:
//
//   { "name": "PauseCanvas",
//     "components": [ { "type": "Canvas", "sortOrder": 10, "referenceResolution": [1920, 1080],
//                       "matchWidthOrHeight": 1, "cancelButton": "PauseButton" },
//                     { "type": "RectTransform" },
//                     { "type": "PauseCanvas" } ],
//     "children": [
//       { "name": "PauseButton",
//         "components": [
//           { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
//             "pivot": [1, 1], "anchoredPosition": [-24, -24], "sizeDelta": [96, 96] },
//           { "type": "Image", "shape": "pause", "color": "#ffffff" },
//           { "type": "Button", "onClick": [ { "target": ".", "component": "PauseCanvas",
//                                               "operation": "pauseClick" } ] } ] },
//       { "name": "Title",
//         "components": [ { "type": "RectTransform", "anchorMin": [0, 0.5],
//                           "anchorMax": [1, 0.5], "sizeDelta": [0, 120] },
//                         { "type": "TextLabel", "fontSize": 96, "color": "#ffffff" },
//                         { "type": "Outline", "effectDistance": [3, -3] } ] } ] }
//
// Layout (Canvas.h, RectTransform.h): in canvas units, y up. The canvas's rectangle is the whole
// screen divided by its scale: the reference resolution scaled to the screen by its width (match
// 0), its height (1) or a blend. anchorMin/anchorMax are fractions of the parent's rectangle;
// with equal anchors sizeDelta is the size, with spread anchors the amount added to their span.
// The pivot (fractions of the rectangle) sits at the anchors plus anchoredPosition; the object's
// "scale" and "rotation" turn and scale the rectangle about it. An object without a RectTransform
// passes its parent's rectangle on. One pass per frame resolves every rectangle after the input
// is read and again before drawing.
//
// Drawing: canvases after the world, by sortOrder (then creation order); inside a canvas parents
// before children, siblings in order, so later siblings are on top. CanvasGroup alpha multiplies
// down the tree. An Image is a shape of data/shapes.json ("shape"), a sprite ("sprite"), or a
// plain rectangle; its color tints it; fillMethod/fillAmount cut it horizontally, vertically or
// radially. A TextLabel draws its text in its rectangle at fontSize canvas units with its
// alignment. An Outline beside either draws it again around itself in effectColor.
//
// Input (EventSystem.h): a touch or click that begins over a raycast target (Image by default,
// TextLabel not) goes to the interface and never reaches the game's input; the nearest Button or
// Toggle at or above the target gets it, a ScrollView above it gets drags. A CanvasGroup with
// blocksRaycasts false lets presses through its part of the tree; interactable false disables
// the selectables below it. Escape / controller Start press the canvas's cancelButton (topmost
// enabled canvas whose cancel button is interactable and on screen). With focusable buttons on
// screen (Canvas keyboardFocus, default on), arrows / Tab move a visible focus, Enter / Space / A
// press it; neighbours come from the layout unless selectOnLeft/Right/Up/Down name them.
// Buttons that should not take focus or count as pressable while hidden must be inactive,
// non-interactable, faded to alpha 0 or moved off screen.
//
// Bindings (Operations.h): "onClick" of a Button, "onValueChanged" of a Toggle are lists of
// calls { "target": PATH, "component": TYPE, "operation": NAME, "argument": VALUE }. The game
// registers each operation data may call with
//   engine::registerOperation<PauseCanvas>("pauseClick", &PauseCanvas::pauseClick);
// in its component registration. An unknown operation, or a target without it, refuses the file
// with its name and the JSON path of the call.
//
// Widget tweens (WidgetTween.h), for the older interface: TweenPosition, TweenScale, TweenAlpha
// and TweenColor beside a RectTransform play forward or in reverse from where they stand; a
// widget faded out by its TweenAlpha takes no presses. WidgetGrid lays its children out in rows.
//
// Clips (AnimationClip.h): an animator state may carry a clip that keys properties of its object
// or of descendants by path; see there.
#include "platform/interface/Canvas.h"
#include "platform/interface/EventSystem.h"
#include "platform/interface/Graphics.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/ScrollView.h"
#include "platform/interface/Selectable.h"
#include "platform/interface/TextLabel.h"
#include "platform/interface/WidgetTween.h"
#include "platform/scene/Operations.h"
