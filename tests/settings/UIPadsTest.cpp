/*
 * Sends made-up pointer events to the movement and touch pads and checks what their listeners
 * receive. The begin and end of a touch are reported while the event is handled, but moves and
 * stays only when a frame is ticked. A test therefore sends one or more events and then calls
 * Frames before it reads the recorded calls.
 */
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/EventExecutor.h"
#include "settings/SettingsFixture.h"
#include "settings/UIPads.h"

namespace settingstest {
namespace {

using engine::EventInterfaceTypes;
using engine::Vector2;
using settings::UIMovementPad;
using settings::UITouchPad;

// Pads on an overlay canvas: world units are screen pixels, the pad's pivot at (500, 300).
class UIPadsTest : public SettingsTest {
protected:
    // The object stays inactive until its rectangle is complete, so the pad is first enabled with
    // its final size, pivot and position.
    template <class Pad>
    std::shared_ptr<Pad> MakePad(Vector2 size, Vector2 pivot) {
        auto go = engine::GameObject::Create("pad");
        go->SetActive(false);
        auto rt = go->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetPivot(pivot);
        rt->SetPosition({500.0f, 300.0f, 0.0f});
        auto pad = go->AddComponent<Pad>();
        go->SetActive(true);
        return pad;
    }
    // Only the pointer id and position are filled in, so the pad has to work out movement from
    // successive positions.
    void Send(const std::shared_ptr<engine::Component>& pad, EventInterfaceTypes kind, int pointer, Vector2 at) {
        engine::PointerEventData data;
        data.pointerId = pointer;
        data.position = at;
        engine::EventExecutor::Execute(pad->gameObject(), data, kind);
    }
    static Vector2 At(float dx, float dy = 0) { return {500.0f + dx, 300.0f + dy}; }
};

// Each offset is divided by the distance from the pivot to the edge on that side. With width 200
// and pivot 0.25 there are 150 to the right and 50 to the left, so 75 gives 0.5 and -25 gives
// -0.5. Beyond the edge the value is not limited: 150 / 100 is 1.5. A pivot of 1 leaves no extent
// on the right, and an offset of 30 there gives 1.
TEST_F(UIPadsTest, MovementPadDirectionAgainstTheHalfExtentOnEachSide) {
    struct Case {
        float width, pivotX, dx, expected;
    } cases[] = {{200, 0.5f, 50, 0.5f},    {200, 0.5f, 150, 1.5f}, {200, 0.5f, -50, -0.5f}, {200, 1.0f, 30, 1.0f},
                 {200, 1.0f, -50, -0.25f}, {200, 0.25f, 75, 0.5f}, {200, 0.25f, -25, -0.5f}};
    for (const auto& c : cases) {
        auto pad = MakePad<UIMovementPad>({c.width, 100.0f}, {c.pivotX, 0.5f});
        // A value no case expects, so a listener that is never called fails the check.
        Vector2 began{9, 9};
        pad->onTouchBegin.AddListener([&](Vector2 d) { began = d; });
        Send(pad, EventInterfaceTypes::PointerDown, 0, At(c.dx, 25));
        EXPECT_FLOAT_EQ(began.x, c.expected) << c.pivotX << " " << c.dx;
        EXPECT_FLOAT_EQ(began.y, 0.5f);
        // The listener refers to began, which ends with this turn of the loop, so the pad goes
        // first.
        engine::DestroyImmediate(pad->gameObject());
    }
}

TEST_F(UIPadsTest, MovementPadReportsEachFrameWithSummedDeltaAndLocks) {
    auto pad = MakePad<UIMovementPad>({200.0f, 100.0f}, {0.5f, 0.5f});
    pad->LockX = true;
    std::vector<std::pair<Vector2, Vector2>> moves;
    std::vector<engine::Vector3> simple;
    std::vector<Vector2> ends;
    pad->onTouchMove.AddListener([&](Vector2 d, Vector2 delta) { moves.emplace_back(d, delta); });
    pad->onTouchMoveSimple.AddListener([&](engine::Vector3 v) { simple.push_back(v); });
    pad->onTouchEnd.AddListener([&](Vector2 d) { ends.push_back(d); });

    Send(pad, EventInterfaceTypes::PointerDown, 3, At(0));
    Send(pad, EventInterfaceTypes::Drag, 3, At(20, 10));
    Send(pad, EventInterfaceTypes::Drag, 3, At(60, 25));
    Send(pad, EventInterfaceTypes::Drag, 4, At(-90, -40));  // not the tracked pointer
    Frames(1);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].first, Vector2(0.0f, 0.5f)) << "x locked";
    // The drags moved (20, 10) and then (40, 15), which add up to (60, 25).
    EXPECT_EQ(moves[0].second, Vector2(60.0f, 25.0f)) << "both drags of the frame, x not locked";
    EXPECT_FLOAT_EQ(simple[0].y, 0.05f);
    Frames(1);
    // A resting finger is still reported every frame, with no movement.
    EXPECT_EQ(moves[1].second, Vector2(0.0f, 0.0f));

    Send(pad, EventInterfaceTypes::PointerUp, 4, At(0));
    EXPECT_TRUE(ends.empty()) << "an untracked pointer's release";
    Send(pad, EventInterfaceTypes::PointerDown, 5, At(-100));  // a second finger takes over
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(pad->pointerID(), 5);
    // Pointer 3 began the touch but lost it to pointer 5, so its release no longer ends anything.
    Send(pad, EventInterfaceTypes::PointerUp, 3, At(0));
    EXPECT_TRUE(ends.empty());
    pad->gameObject()->SetActive(false);  // switching off ends the touch
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(pad->pointerID(), settings::kNoPointer);
    // Once the touch has ended, further frames must not add reports.
    const size_t reported = moves.size();
    Frames(2);
    EXPECT_EQ(moves.size(), reported);
}

TEST_F(UIPadsTest, TouchPadRestsInsideTheDeadZoneAndMovesOutside) {
    auto pad = MakePad<UITouchPad>({400.0f, 400.0f}, {0.5f, 0.5f});
    pad->moveFix = 12.0f;
    pad->lockY = true;
    std::vector<float> stays;
    std::vector<std::pair<Vector2, Vector2>> moves;
    std::vector<Vector2> begins, ends;
    pad->onTouchStay.AddListener([&](float t) { stays.push_back(t); });
    pad->onTouchMove.AddListener([&](Vector2 d, Vector2 delta) { moves.emplace_back(d, delta); });
    pad->onTouchBegin.AddListener([&](Vector2 p) { begins.push_back(p); });
    pad->onTouchEnd.AddListener([&](Vector2 p) { ends.push_back(p); });

    Frames(1);
    Send(pad, EventInterfaceTypes::Drag, 1, At(0));  // a drag with nothing tracked begins
    ASSERT_EQ(begins.size(), 1u);
    // This pad reports begin and end as screen positions, not as offsets from the pivot.
    EXPECT_EQ(begins[0], At(0));
    Send(pad, EventInterfaceTypes::Drag, 1, At(0, 10));  // 10 px: still resting (the length before the lock)
    Frames(1);
    Frames(1);
    ASSERT_EQ(stays.size(), 2u);
    // The reported value keeps growing while the finger rests.
    EXPECT_GT(stays[1], stays[0]);
    EXPECT_TRUE(moves.empty());

    Send(pad, EventInterfaceTypes::Drag, 1, At(0, 12));
    Frames(1);
    // A length of exactly moveFix already counts as moving.
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].first, Vector2(0.0f, 0.0f)) << "y locked, still moving by the unlocked length";
    // The finger went from 10 to 12 since the last event. lockY clears y in the offset but not in
    // this movement.
    EXPECT_EQ(moves[0].second, Vector2(0.0f, 2.0f)) << "the last event's movement, not a sum";
    Send(pad, EventInterfaceTypes::Drag, 1, At(16, 12));
    Frames(1);
    Frames(1);
    EXPECT_EQ(moves[1].first, Vector2(16.0f, 0.0f));
    EXPECT_EQ(moves[2].second, Vector2(0.0f, 0.0f)) << "a frame without events";

    Send(pad, EventInterfaceTypes::Drag, 1, At(3, 0));  // back into the dead zone
    Frames(1);
    // The length is now 3, below 12, so the pad reports a stay again although it had been moving.
    EXPECT_EQ(stays.size(), 3u);

    Send(pad, EventInterfaceTypes::PointerUp, 1, At(3, 0));
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], At(3, 0));
    EXPECT_EQ(pad->dist(), 0.0f);
}

}  // namespace
}  // namespace settingstest
