/*
 * Checks the routines with which LevelSetup turns, and in one form also moves, the player towards
 * a target over time. The fixture builds a small level from JSON with a Player child, a test sets
 * a start pose, starts a routine and steps the world frame by frame. The routine handle tells when
 * it has ended. Shared expectations run through the tests: the last pose written lies just short
 * of the target, a routine with nothing to do ends before the first step, and the player re-reads
 * its angles when a turn ends.
 */
#include <gtest/gtest.h>

#include "aiming/Player.h"
#include "flow/LevelSetup.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentError.h"
#include "support/ContentFixture.h"

using namespace platform;

namespace {
// Lets tests start the protected turning routines.
class TurningLevel : public LevelSetup {
public:
    using LevelSetup::IDirectPlayer;
};

// Maps an angle reported in 0 to 360 to the range around zero, so that a turn through 360 gives
// rising numbers: 350 becomes -10, 10 stays 10, and 180 stays 180.
float Signed(float a) { return a > 180 ? a - 360 : a; }
}  // namespace

class LevelSetupTurning : public ::testing::Test, protected ContentFixture {
protected:
    void SetUp() override {
        // The content below names the type by this string, so it must be registered before Build
        // reads it.
        ComponentRegistry::Global().Add<TurningLevel>("TurningLevel");
        SceneObject& root = Build(R"({ "name": "Level",
            "components": [ { "type": "TurningLevel", "player": { "ref": "Player" }, "playerRotationSpeed": 30 } ],
            "children": [ { "name": "Player", "components": [ { "type": "Player" }, { "type": "Camera" } ] } ] })");
        level = root.GetComponent<TurningLevel>();
        player = root.GetTransform().Find("Player")->Owner().GetComponent<Player>();
    }
    void StartAt(Vec3 euler) { player->GetTransform().SetEulerAngles(euler); }
    // Frames until the routine has ended.
    int Run(RoutineHandle h) {
        int frames = 0;
        // The frame limit turns a routine that never ends into a failed expectation instead of a
        // hanging test.
        while (h.IsRunning() && frames < 10000) {
            w.Step();
            ++frames;
        }
        return frames;
    }
    TurningLevel* level = nullptr;
    Player* player = nullptr;
};

TEST_F(LevelSetupTurning, TakesTheDistanceOverTheSpeedAlongTheStraightLine) {
    StartAt({0, 0, 0});
    // 40 degrees of pitch and 30 of yaw: 50 degrees at 30 per second.
    int frames = Run(level->StartRoutine(level->IDirectPlayer(40, 30)));
    // 100 frames of 1/60 s; the float sum of the frame times may fall just short of T.
    EXPECT_GE(frames, 100);
    EXPECT_LE(frames, 101);
    // The last rotation written is at most one frame short of the target.
    Vec3 e = player->GetTransform().EulerAngles();
    // One frame covers 40 / 100 = 0.4 degrees of pitch and 0.3 of yaw, so half a degree allows for
    // the missing last frame. The strict comparison below holds because the routine ends without
    // writing the target itself.
    EXPECT_NEAR(e.x, 40, 0.5);
    EXPECT_NEAR(e.y, 30, 0.5);
    EXPECT_LT(e.x, 40);
    EXPECT_NEAR(player->CurrentRotX(), e.x, 1e-3) << "the player re-reads its angles at the end";
}

TEST_F(LevelSetupTurning, TurnsTheShortWayAcross360AndReadsPitchNextToTheTarget) {
    StartAt({300, 350, 0});  // pitch reported as 300 is -60
    RoutineHandle h = level->StartRoutine(level->IDirectPlayer(-30, 10));
    // Both start 10 degrees below the real start of yaw -10 and pitch -60, so the first pass of
    // the loop succeeds and later ones compare with the frame before.
    float lastYaw = -20, lastPitch = -70;
    while (h.IsRunning()) {
        Vec3 e = player->GetTransform().EulerAngles();
        float yaw = Signed(e.y), pitch = Signed(e.x);
        EXPECT_GE(yaw, lastYaw - 1e-3) << "yaw moves up through 360, never backwards";
        EXPECT_GE(pitch, lastPitch - 1e-3);
        EXPECT_GE(pitch, -60.01f);
        EXPECT_LE(pitch, -30);
        lastYaw = yaw;
        lastPitch = pitch;
        w.Step();
    }
    EXPECT_NEAR(lastYaw, 10, 0.5);
}

TEST_F(LevelSetupTurning, AlreadyAtTheTargetEndsAtOnceAfterReReadingTheAngles) {
    StartAt({10, 20, 0});
    RoutineHandle h = level->StartRoutine(level->IDirectPlayer(10, 20));
    // With no distance to cover the routine finishes inside StartRoutine, before any frame, but it
    // must still make the player take over its present angles.
    EXPECT_FALSE(h.IsRunning());
    EXPECT_NEAR(player->CurrentRotY(), 20, 1e-3);
}

TEST_F(LevelSetupTurning, ASpeedThatIsNotPositiveIsAContentError) {
    // The speed divides the distance to give the duration, so zero has no finite time and a
    // negative speed gives a negative one. Such content is refused while the level is built, with
    // the field and the object named in the error.
    for (const char* speed : {"0", "-20"}) {
        SCOPED_TRACE(speed);
        try {
            Build(std::string(R"({ "name": "Stuck",
            "components": [ { "type": "TurningLevel", "player": { "ref": "Player" }, "playerRotationSpeed": )") +
                  speed + R"( } ],
            "children": [ { "name": "Player", "components": [ { "type": "Player" }, { "type": "Camera" } ] } ] })");
            // Reached only when Build did not throw, which is the failure this test looks for.
            ADD_FAILURE() << "the level was built";
        } catch (const platform::ContentError& e) {
            EXPECT_EQ(e.Field(), "TurningLevel.playerRotationSpeed");
            EXPECT_EQ(e.ObjectPath(), "Stuck");
        }
    }
}

TEST_F(LevelSetupTurning, MovingFormWithZeroTimeChangesNothing) {
    StartAt({0, 0, 0});
    player->GetTransform().SetPosition({1, 2, 3});
    // This form takes a target position, pitch, yaw and a time. A time of zero leaves no fraction
    // to interpolate by, so it ends at once and does not jump to the target.
    RoutineHandle h = level->StartRoutine(level->IDirectPlayer(Vec3{9, 9, 9}, 30, 30, 0));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(player->GetTransform().Position(), (Vec3{1, 2, 3}));
}

TEST_F(LevelSetupTurning, MovingFormInterpolatesPositionAndAnglesOverItsTime) {
    StartAt({0, 0, 0});
    player->GetTransform().SetPosition({0, 0, 0});
    RoutineHandle h = level->StartRoutine(level->IDirectPlayer(Vec3{6, 0, 0}, 0, 60, 1));
    w.Step(30);  // the routine wrote u = 29/60 last... then resumed at u = 30/60
    // One frame moves x by 6 / 60 = 0.1 and yaw by 60 / 60 = 1 degree, so the tolerances admit one
    // frame either side of the middle.
    EXPECT_NEAR(player->GetTransform().Position().x, 3, 0.11);
    EXPECT_NEAR(player->GetTransform().EulerAngles().y, 30, 1.1);
    Run(h);
    EXPECT_LT(player->GetTransform().Position().x, 6);
}
