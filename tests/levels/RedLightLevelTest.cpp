// The red-light level in process, on its shipped template: the run, the marks, the hand-out to
// the guns, the bullets and how the level ends.
#include <gtest/gtest.h>

#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "levels/redlight/LevelSetupSquidGame.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "support/LevelFixture.h"
#include "support/TestWorld.h"

using namespace platform;
using namespace LevelSetupSquidGame;

namespace {
// The shipped template as the first level of a main scene of the tests' own.
class RedLightLevel : public LevelFixture {
protected:
    RedLightLevel()
        : LevelFixture(
              1, std::string(SPEEDGAME_TEST_DIR) + "/fixtures/redlight:" + SPEEDGAME_CONTENT_DIR) {}

    ::LevelSetupSquidGame::LevelSetupSquidGame& RedLight() {
        return *LevelSetupSquidGame::LevelSetupSquidGame::Current();
    }
    MainCharacter& MC() { return *RedLight().MC(); }
    SquidGameExtra& Extra(int i) { return *RedLight().Extras().at(static_cast<std::size_t>(i)); }
    float HeadYaw() { return Obj("Robot/Head").GetTransform().LocalEulerAngles().y; }
    // The vision arc in place of the field of view; before the tap.
    void UseArc() {
        Obj("Robot/Head/FieldOfView").SetActive(false);
        Obj("Robot/Head/VisionArc").SetActive(true);
    }
    const Material* WedgeMaterial() {
        return Obj("Robot/Head/FieldOfView").GetComponent<MeshRenderer>()->SharedMaterial().get();
    }
    // Puts the main character at a place on the field before the run starts there.
    void PlaceMC(float z) {
        Vec3 p = MC().GetTransform().LocalPosition();
        MC().GetTransform().SetLocalPosition({p.x, p.y, z});
    }
    // Taps, then runs until the player may aim.
    void Start() {
        Frame();
        Tap();
        Until(GamePhase::SpeedManipulation, 10);
    }
};
}  // namespace

TEST_F(RedLightLevel, DoingNothingHeIsMarkedAndShot) {
    Frame();
    Tap();
    for (int i = 0; i < 60 * 20 && !MC().Dead(); ++i) Frame();
    EXPECT_TRUE(MC().Marked());
    EXPECT_TRUE(MC().Dead());
    auto end = Find(Traced(), "endgame");
    ASSERT_FALSE(end.is_null());
    EXPECT_EQ(end["victory"], false);
}

TEST_F(RedLightLevel, HoldingHimStillWhileTheHeadFacesTheFieldWins) {
    Start();
    for (int i = 0; i < 60 * 40 && Phase() == GamePhase::SpeedManipulation; ++i) {
        float away = std::fabs(std::remainder(HeadYaw() - 180, 360.0f));
        MC().SetSpeed(away < 70 ? RedLight().SpeedLow() : 1);
        Frame();
    }
    EXPECT_TRUE(RedLight().MCWon());
    EXPECT_FALSE(MC().Marked());
    EXPECT_GE(MC().GetTransform().LocalPosition().z, RedLight().FinishZ());
    auto end = Find(Traced(), "endgame");
    ASSERT_FALSE(end.is_null());
    EXPECT_EQ(end["victory"], true);
    EXPECT_EQ(end["delay"], 1.0);
    EXPECT_EQ(Phase(), GamePhase::Simulation);
    EXPECT_NEAR(MC().GetTransform().EulerAngles().y, 180, 1e-3f) << "he turns round to dance";
    // The level is decided: a later mark neither shows nor queues a bullet for him.
    RedLight().MarkMC();
    EXPECT_FALSE(MC().Marked());
    EXPECT_TRUE(RedLight().TargetIndices().empty() ||
                RedLight().TargetIndices().back() != MainCharacter::PlayerIndex);
}

TEST_F(RedLightLevel, TheHeadHoldsThenTurnsHalfCirclesWithARestAfterEach) {
    Start();
    Seconds(1.4);
    EXPECT_EQ(HeadYaw(), 0) << "still for the interval of 1.5 s";
    Seconds(0.6);  // 0.5 s into the turn at 120 degrees a second
    EXPECT_NEAR(HeadYaw(), 60, 2.5f);
    Seconds(1.5);
    EXPECT_NEAR(HeadYaw(), 180, 1e-3f) << "holding, facing the field";
    Seconds(1.5);
    EXPECT_NEAR(HeadYaw(), 240, 2.5f) << "on round, the same way";
    Seconds(1.2);
    EXPECT_NEAR(std::remainder(HeadYaw(), 360.0f), 0, 1e-3f);
}

namespace {
struct Gaze {
    bool arc;
    float speed;
    bool marked;
};
class RedLightGaze : public RedLightLevel, public ::testing::WithParamInterface<Gaze> {};
}  // namespace

TEST_P(RedLightGaze, MarksTheMainCharacterByHisSpeed) {
    const Gaze g = GetParam();
    Frame();
    if (g.arc) UseArc();
    PlaceMC(30);  // well inside the gaze when it faces the field
    Start();
    for (int i = 0; i < 60 * 5; ++i) {
        MC().SetSpeed(g.speed);
        Frame();
    }
    EXPECT_EQ(MC().Marked(), g.marked);
}

// The vision arc counts him as moving from 0.1 on, the field of view only above it.
INSTANTIATE_TEST_SUITE_P(Speeds, RedLightGaze,
                         ::testing::Values(Gaze{true, 0.1f, true}, Gaze{false, 0.1f, false},
                                           Gaze{true, 0.09f, false}, Gaze{false, 0.11f, true},
                                           Gaze{false, 0.05f, false}));

TEST_F(RedLightLevel, BeforeTheTapNothingIsMarkedAndTheWedgeStaysGreen) {
    Frame();
    Obj("Robot/Head").GetTransform().SetLocalEulerAngles({0, 180, 0});
    Seconds(2);
    for (const auto& e : RedLight().Extras()) ASSERT_FALSE(e->Marked());
    EXPECT_FALSE(MC().Marked());
    EXPECT_EQ(WedgeMaterial(), RedLight().FOVGreen().Get());
}

TEST_F(RedLightLevel, TheWedgeTurnsRedWhileACaughtRunnerLivesAndGreenAfterTheEnd) {
    Start();
    EXPECT_EQ(WedgeMaterial(), RedLight().FOVGreen().Get());
    for (int i = 0; i < 60 * 15 && !MC().Marked(); ++i) Frame();
    ASSERT_TRUE(MC().Marked());
    Seconds(0.25);  // the scan after the one that caught him
    ASSERT_FALSE(MC().Dead());
    EXPECT_EQ(WedgeMaterial(), RedLight().FOVRed().Get());
    for (int i = 0; i < 60 * 10 && Phase() == GamePhase::SpeedManipulation; ++i) Frame();
    ASSERT_TRUE(MC().Dead());
    std::vector<bool> marks;
    for (const auto& e : RedLight().Extras()) marks.push_back(e->Marked());
    Seconds(8);  // two more red lights
    for (std::size_t i = 0; i < marks.size(); ++i)
        ASSERT_EQ(RedLight().Extras()[i]->Marked(), marks[i]) << "no marks once the level ended";
    EXPECT_EQ(WedgeMaterial(), RedLight().FOVGreen().Get());
}

TEST_F(RedLightLevel, AMarkedMainCharacterRunsPastTheFinishWithoutWinningUpToTheBackWall) {
    Frame();
    PlaceMC(RedLight().FinishZ() - 1);
    Start();
    for (auto& gun : RedLight().Guns()) gun->EndLevel();  // no bullet comes
    RedLight().MarkMC();
    Seconds(2);
    EXPECT_GT(MC().GetTransform().LocalPosition().z, RedLight().FinishZ() + 4);
    EXPECT_FALSE(RedLight().MCWon());
    EXPECT_TRUE(Find(Traced(), "endgame").is_null());
    EXPECT_EQ(Phase(), GamePhase::SpeedManipulation);
    MC().SetSpeed(RedLight().SpeedHigh());
    Seconds(6);
    EXPECT_FLOAT_EQ(MC().GetTransform().LocalPosition().z, RedLight().HallEndZ())
        << "he stands at the wall";
}

namespace {
// Where on the field the main character is when he is marked, behind the whole crowd's marks.
class RedLightMarkedBehindTheCrowd : public RedLightLevel,
                                     public ::testing::WithParamInterface<float> {};
}  // namespace

TEST_P(RedLightMarkedBehindTheCrowd, HeIsShotAheadOfEveryExtraWithinASecondAndAHalf) {
    Frame();
    PlaceMC(GetParam());
    Start();
    for (std::size_t i = 0; i < RedLight().Extras().size(); ++i) RedLight().Mark(Extra(int(i)));
    Seconds(0.3);
    ASSERT_GT(RedLight().TargetIndices().size(), 100u) << "a crowd waits for the guns";
    MC().SetSpeed(RedLight().SpeedHigh());  // running as fast as he can
    RedLight().MarkMC();
    const double marked = frames * double(kFrame);
    auto end = UntilEvent("endgame", 60 * 3);
    ASSERT_FALSE(end.is_null()) << "no loss within 3 s of his mark";
    EXPECT_EQ(end["victory"], false);
    EXPECT_LE(TimeOf(end) - marked, 1.5);
    EXPECT_LE(MC().GetTransform().LocalPosition().z, RedLight().HallEndZ());
}

// At the crowd's head, between the towers, and just short of the line (he runs on past it).
INSTANTIATE_TEST_SUITE_P(Places, RedLightMarkedBehindTheCrowd, ::testing::Values(7.f, 25.f, 41.f));

TEST_F(RedLightLevel, HeldStillForEverHeIsCaughtWhenTheRobotsGameIsOver) {
    Start();
    const double started = frames * double(kFrame);
    for (int i = 0; i < 60 * 40 && !Saw("endgame"); ++i) {
        if (Phase() == GamePhase::SpeedManipulation) MC().SetSpeed(RedLight().SpeedLow());
        Frame();
    }
    auto end = Find(Traced(), "endgame");
    auto marked = Find(Traced(), "act", {{"agent", "MainCharacter"}, {"what", "marked"}});
    ASSERT_FALSE(marked.is_null());
    EXPECT_NEAR(TimeOf(marked) - started, RedLight().GameTime(), 2 * kFrame);
    ASSERT_FALSE(end.is_null());
    EXPECT_EQ(end["victory"], false);
    EXPECT_LT(MC().GetTransform().LocalPosition().z, RedLight().FinishZ());
}

TEST_F(RedLightLevel, MarksFasterThanTheHandOutWaitAndGoToTheGunsInTurn) {
    Start();
    auto& guns = RedLight().Guns();
    ASSERT_GE(guns.size(), 3u);
    for (auto& gun : guns) gun->EndLevel();  // their queues keep what they get
    RedLight().Mark(Extra(5));
    RedLight().Mark(Extra(2));
    RedLight().Mark(Extra(9));
    RedLight().Mark(Extra(5));  // once only
    EXPECT_EQ(RedLight().TargetIndices(), (std::deque<int>{5, 2, 9}));
    std::vector<double> handOuts;
    std::size_t given = 0;
    for (int i = 0; i < 60 * 3; ++i) {
        Frame();
        std::size_t now = 0;
        for (auto& gun : guns) now += gun->TargetIndices().size();
        if (now > given) handOuts.push_back(frames * double(kFrame));
        given = now;
    }
    EXPECT_EQ(guns[0]->TargetIndices(), (std::deque<int>{5}));
    EXPECT_EQ(guns[1]->TargetIndices(), (std::deque<int>{2}));
    EXPECT_EQ(guns[2]->TargetIndices(), (std::deque<int>{9}));
    ASSERT_EQ(handOuts.size(), 3u);
    for (std::size_t i = 1; i < handOuts.size(); ++i) {
        EXPECT_GE(handOuts[i] - handOuts[i - 1], 0.3 - 1e-6);
        EXPECT_LE(handOuts[i] - handOuts[i - 1], 0.7 + 2 * kFrame);
    }
}

TEST_F(RedLightLevel, AGunShootsTwoTargetsOfOneFrameTwoFramesApart) {
    Start();
    RedLight().Guns()[0]->AddTarget(3);
    RedLight().Guns()[0]->AddTarget(4);
    const std::int64_t given = frames;
    Seconds(0.2);
    std::vector<std::int64_t> shots;
    for (const auto& e : Events(Traced(), "sound"))
        if (e["name"] == "Gunshot" && e["frame"].get<std::int64_t>() >= given)
            shots.push_back(e["frame"].get<std::int64_t>());
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0], given);
    EXPECT_EQ(shots[1], given + 2);
}

TEST_F(RedLightLevel, ABulletMeantForAnotherRunnerPassesThrough) {
    Start();
    for (auto& gun : RedLight().Guns()) gun->EndLevel();
    // Marked, so that their triggers are on; the guns hold their fire.
    for (int i : {0, 1, 2}) RedLight().Mark(Extra(i));
    LogCapture log;
    Extra(1).Owner().SetName("Extra");  // the watched extra writes its contacts to the log
    // Bullets for extras 0 and 2 held inside the main character and inside extra 1 for a few
    // steps, then let fly on.
    std::vector<Bullet*> bullets;
    std::vector<std::pair<SceneObject*, int>> shots{{MC().GunAimTransf(), 0},
                                                    {Extra(1).GunAimTransf(), 2}};
    for (auto [inside, target] : shots) {
        Bullet* bullet = RedLight().GetBullet();
        ASSERT_NE(bullet, nullptr);
        bullet->Fire(target);
        bullet->StopAllRoutines();
        bullet->GetTransform().SetPosition(inside->GetTransform().Position());
        bullets.push_back(bullet);
    }
    for (auto& runner : RedLight().Extras()) runner->StopAllRoutines();
    MC().StopAllRoutines();
    Seconds(0.1);
    EXPECT_TRUE(log.Contains("False, Bullet"));
    EXPECT_TRUE(log.Contains("2 - 1 - False"));
    for (std::size_t i = 0; i < bullets.size(); ++i) {
        EXPECT_EQ(bullets[i]->Status(), PoolObjectStatus::Active);
        bullets[i]->Fire(shots[i].second);
    }
    Seconds(1);
    EXPECT_FALSE(MC().Dead());
    EXPECT_FALSE(Extra(1).Dead());
    EXPECT_TRUE(Extra(0).Dead() && Extra(2).Dead()) << "the bullets flew on to their runners";
    for (Bullet* bullet : bullets) EXPECT_EQ(bullet->Status(), PoolObjectStatus::Inactive);
    int splashes = 0;
    for (auto* s : Level().GetComponentsInChildren<PoolParticle>()) {
        EXPECT_NEAR(s->GetTransform().Position().y, 0.02f, 1e-4f);
        ++splashes;
    }
    EXPECT_EQ(splashes, 2) << "one splash a death";
}

TEST_F(RedLightLevel, ASplashAtTheFinishReadsFromTheStartViewAndOutlastsALongPlay) {
    Start();
    const Camera& view = *Camera::Main();
    const Vec3 eye = view.GetTransform().Position();
    for (auto& runner : RedLight().Extras()) runner->StopAllRoutines();
    // Runners are caught and shot near the finish, the far end of the field from the view.
    SquidGameExtra& runner = Extra(0);
    const Vec3 p = runner.GetTransform().LocalPosition();
    runner.GetTransform().SetLocalPosition({p.x, p.y, RedLight().FinishZ() - 2});
    runner.Die();
    auto splashes = Level().GetComponentsInChildren<PoolParticle>();
    ASSERT_EQ(splashes.size(), 1u);
    const Transform& puddle = *splashes[0]->GetTransform().Find("Puddle");
    const Vec3 c = puddle.Position();
    const float half = puddle.LossyScale().x / 2;
    const float across = view.WorldToScreenPoint(c + Vec3{half, 0, 0}).x -
                         view.WorldToScreenPoint(c - Vec3{half, 0, 0}).x;
    EXPECT_GE(across, 720 / 10.0f)
        << "a tenth of the screen's width at least, seen from " << (c - eye).Length() << " m";
    // A death on the head's first look still shows on the panel of a play that took three
    // looks more (6 s a look).
    Seconds(20);
    EXPECT_TRUE(splashes[0]->Owner().ActiveSelf());
}
