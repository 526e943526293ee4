#pragma once
// The record marker: stands at the x of the stored record, fades in while it stands still, and
// fades out once the runners pass it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/media/Rendering.h"

class RecordIndicator : public engine::Component {
  public:
    engine::Vec3 lastPos{};  // the position at the end of the previous frame
    float a = 0.0f;          // opacity, 0 to 0.4
    engine::Ref<engine::SpriteRenderer> sr1;
    engine::Ref<engine::SpriteRenderer> sr2;
    engine::Ref<engine::SpriteRenderer> sr3;
    bool taken = false;

    // The runners passed the record; the sound only when there was a record to pass.
    void recordTaken();
    // A death stored a new record; the marker is about to be moved there.
    void recordNew();

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;
};
