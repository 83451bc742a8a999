/*
 * Checks how changes to a turtle reach the screen without touching the picture. Requests to show,
 * hide or repaint are parked in a queue while an update is open and carried out afterwards; the
 * first tests drive that queue alone. The others run Logo lines on the fixture's surface, which
 * keeps picture and window as separate images and records the invalidated rectangles. Sprites
 * appear in the window image only, so equal images mean that no sprite is visible.
 */
#include <algorithm>

#include "graphics/scene_requests.h"
#include "graphics/turtle_shape.h"
#include "turtle_fixture.h"

namespace kestrando {

namespace turtle_test {
namespace {

TEST(SceneRequestQueue, PaintRequestsNeverDisplaceShowOrHide)
{
    TSceneRequestQueue queue;
    queue.Park(TSceneRequest::HideTold);
    // Eighty paint requests leave one of each kind. They come out after the show and hide
    // requests, even after the ShowAll parked later, so the sprites are placed in their final
    // state.
    for (int i = 0; i < 40; ++i) {
        queue.Park(TSceneRequest::PlaceAll);
        queue.Park(TSceneRequest::InvalidateAll);
    }
    queue.Park(TSceneRequest::ShowAll);
    const std::vector<TParkedRequest> taken = queue.Take();
    ASSERT_EQ(taken.size(), 4u);
    EXPECT_EQ(taken[0].Request, TSceneRequest::HideTold);
    EXPECT_EQ(taken[1].Request, TSceneRequest::ShowAll);
    EXPECT_EQ(taken[2].Request, TSceneRequest::PlaceAll);
    EXPECT_EQ(taken[3].Request, TSceneRequest::InvalidateAll);
    EXPECT_TRUE(queue.Empty());
}

TEST(SceneRequestQueue, KeepsOrderAndGivesWayOnlyToLaterRequestsOfTheSameTarget)
{
    TSceneRequestQueue queue;
    queue.Park(TSceneRequest::ShowTold);
    // Repeats the request just before it and adds no entry, so three of the four remain.
    queue.Park(TSceneRequest::ShowTold);
    queue.Park(TSceneRequest::HideAll);
    queue.Park(TSceneRequest::ShowNamed, "b");
    std::vector<TParkedRequest> taken = queue.Take();
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].Request, TSceneRequest::ShowTold);
    EXPECT_EQ(taken[2].Name, "b");

    queue.Park(TSceneRequest::HideAll);
    // Together with HideAll this is one request more than the queue holds. Alternating keeps
    // neighbours from being equal, so they are not merged as repeats. Room comes from an earlier
    // request for the told turtles, and HideAll, with another target, stays in front.
    for (size_t i = 0; i < TSceneRequestQueue::Capacity; ++i)
        queue.Park(i % 2 ? TSceneRequest::ShowTold : TSceneRequest::HideTold);
    taken = queue.Take();
    ASSERT_EQ(taken.size(), TSceneRequestQueue::Capacity);
    EXPECT_EQ(taken.front().Request, TSceneRequest::HideAll);
    EXPECT_EQ(taken.back().Request, TSceneRequest::ShowTold);
}

class SceneUpdate : public TurtleTest {
protected:
    static int Area(const TRect& r) { return r.Width() * r.Height(); }
    // Adds the areas up, so overlapping rectangles count twice; the sum is an upper bound for what
    // is repainted.
    int InvalidatedArea() const
    {
        int area = 0;
        for (const TRect& r : surface.invalidated)
            area += Area(r);
        return area;
    }
};

TEST_F(SceneUpdate, DirtyRectanglesMergeSplitAndSkipInsiders)
{
    BeginSceneUpdate();
    AddDirtyRect({10, 10, 40, 40});
    // Shifted by one pixel, it overlaps the first almost wholly and both become their union. The
    // later {20, 20, 30, 30} lies inside that and adds nothing.
    AddDirtyRect({11, 10, 41, 40});
    ASSERT_EQ(DirtyRects().size(), 1u);
    EXPECT_EQ(DirtyRects()[0], (TPictureRect{10, 10, 41, 40}));
    AddDirtyRect({20, 20, 30, 30});
    EXPECT_EQ(DirtyRects().size(), 1u);
    // The edges are inclusive, so this is 600 pixels wide. It is cut into strips of at most 255: 0
    // to 254, 255 to 509, and the remaining 90 from 510 to 599.
    AddDirtyRect({0, 300, 599, 399});
    ASSERT_EQ(DirtyRects().size(), 4u);
    EXPECT_EQ(DirtyRects()[1], (TPictureRect{0, 300, 254, 399}));
    EXPECT_EQ(DirtyRects()[2], (TPictureRect{255, 300, 509, 399}));
    EXPECT_EQ(DirtyRects()[3], (TPictureRect{510, 300, 599, 399}));
    AddDirtyRect({700, 10, 720, 20});
    AddDirtyRect({-50, -50, -1, -1});
    EXPECT_EQ(DirtyRects().size(), 4u);
    DropSceneUpdate();
}

TEST_F(SceneUpdate, EveryMoveRedrawsOnlyAroundTheSprite)
{
    Run("st");
    for (int i = 0; i < 60; ++i) {
        surface.invalidated.clear();
        Run("fd 1 rt 1");
        for (const TRect& r : surface.invalidated) {
            EXPECT_LE(r.Width(), BuiltinShapeSize + 2);
            EXPECT_LE(r.Height(), BuiltinShapeSize + 2);
        }
        // The limit is two sprite squares with a pixel of margin on each side, one for the old
        // place and one for the new.
        EXPECT_LE(InvalidatedArea(), 2 * (BuiltinShapeSize + 2) * (BuiltinShapeSize + 2)) << i;
    }
    Run("ht");
    // Hiding repaints the sprite's place itself, so the list is cleared after ht and before the
    // moves that must add nothing.
    surface.invalidated.clear();
    Run("repeat 20 [fd 1 rt 1]");
    EXPECT_TRUE(surface.invalidated.empty());
}

TEST_F(SceneUpdate, TheWindowShowsTheSpriteAndThePictureNever)
{
    const QImage before = surface.picture.copy();
    Run("st");
    EXPECT_EQ(surface.picture, before);
    EXPECT_NE(surface.window, surface.picture);
    // The shape is green inside, black at its edge, around the turtle's pixel.
    EXPECT_EQ(Pixel(surface.window, 319, 239 - 5), 0x00BF00u);
    Run("fd 100");
    // The sprite has moved away and the pen line runs through this pixel, so window and picture
    // both show black here.
    EXPECT_EQ(Pixel(surface.window, 319, 239 - 5), 0u);
    EXPECT_EQ(Pixel(surface.picture, 319, 239 - 5), 0u);
    Run("ht");
    EXPECT_EQ(surface.window, surface.picture);
}

TEST_F(SceneUpdate, PhasesFollowTheHeading)
{
    Run("st");
    // There are 24 phases of 15 degrees, each centred on its heading: 7.5 + 7.5 = 15 starts phase
    // 2, while 7.4 + 7.5 = 14.9 is still phase 1. 352.5 wraps round to phase 1, and -15 is 345,
    // phase 24.
    for (auto [heading, phase] : {std::pair{352.5, 1}, {7.5, 2}, {7.4, 1}, {90.0, 7}, {-15.0, 24}}) {
        TNumberBuffer h;
        h.SetReal(heading);
        Turtle(First()).Heading = ToReal6(heading);
        PlaceAllSprites();
        EXPECT_EQ(Turtle(First()).Phase, phase) << heading;
    }
    // With the phase fixed, the heading of -15 no longer picks 24. The given phase is only brought
    // into range: 26 - 24 = 2.
    Turtle(First()).PhaseFixed = 1;
    Turtle(First()).Phase = 26;
    PlaceAllSprites();
    EXPECT_EQ(Turtle(First()).Phase, 2);
}

TEST_F(SceneUpdate, HandlerRequestsWaitForTheOpenUpdate)
{
    Run("st");
    int calls = 0;
    surface.onLine = [&] {
        if (++calls == 1) {
            hideturtle(false);
            RedrawTurtlesInRect({0, 0, 639, 479});
            // The handler runs inside the open update, so the hide is only parked and the turtle
            // still counts as shown.
            EXPECT_EQ(Turtle(First()).Shown, 1);
        }
    };
    Run("rt 90 fd 1000");
    // The handler refers to the local variable calls and must not outlive this test.
    surface.onLine = nullptr;
    // From x = 319, 1000 steps reach 1319 and cross the edge at 640 and 1280, which makes three
    // pieces and one call for each.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(Turtle(First()).Shown, 0);
    EXPECT_EQ(surface.window, surface.picture);
}

TEST_F(SceneUpdate, WindowModeShowsNoSpriteOffThePicture)
{
    Turtle(First()).ModeFlags = Turtle(First()).ModeFlags & ~1;
    Run("st pu setxy 5000 5000");
    EXPECT_EQ(surface.window, surface.picture);
    // Such a position does not fit an int pixel coordinate. The sprite must still stay out of the
    // window, and the centre must not report a turtle.
    Run("setxy 1e30 -1e30");
    EXPECT_EQ(surface.window, surface.picture);
    EXPECT_EQ(TurtleAtPoint(319, 239), Nil);
    Run("home");
    EXPECT_EQ(TurtleAtPoint(319, 239), First());
}

}  // namespace
}  // namespace turtle_test

}  // namespace kestrando
