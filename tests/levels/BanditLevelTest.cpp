// The bandit level in process: the girl's dodge timer, the bullet's flight, the car's sound and
// the chasers' shared count of hits and arrivals, and the content values refused at load.
#include <gtest/gtest.h>

#include <sstream>

#include "app/Game.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "levels/bandit/LevelSetupBandit.h"
#include "platform/anim/Animator.h"
#include "platform/content/ContentError.h"
#include "platform/input/Input.h"
#include "platform/io/Trace.h"
#include "support/CaseName.h"
#include "support/ContentFixture.h"
#include "support/TempDir.h"
#include "support/Trace.h"

using namespace platform;
using LevelSetupBandit::SpeedAgentBanditChaser;
using LevelSetupBandit::SpeedAgentBullet;
using LevelSetupBandit::SpeedAgentGirl;
using LevelSetupBandit::SpeedAgentVehicle;

namespace {
constexpr float kFrame = 1.0f / 60;

class BanditLevel : public ::testing::Test {
protected:
    TempDir dir;
    // Level 2: the bandit level.
    Game game{{SPEEDGAME_CONTENT_DIR, dir.Path().string(), 720, 1280, false, 2, 5}};
    std::ostringstream trace;
    std::int64_t frames = 0;

    BanditLevel() { Trace::Attach(&trace); }
    ~BanditLevel() override { Trace::Attach(nullptr); }

    void Frame() {
        Trace::SetClock(frames * double(kFrame), frames);
        game.RunFrame(kFrame);
        ++frames;
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) Frame();
    }
    TraceLines Traced() const {
        TraceLines lines;
        std::istringstream in(trace.str());
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    int Count(const std::string& ev, const nlohmann::json& fields) const {
        int n = 0;
        for (const auto& e : Events(Traced(), ev)) {
            bool all = true;
            for (const auto& [k, v] : fields.items()) all = all && e.contains(k) && e[k] == v;
            n += all;
        }
        return n;
    }
    GamePhase Phase() { return GameManager::Instance()->GetGamePhase(); }
    SceneObject& Level() { return LevelManager::Instance()->GetLevelSetup()->Owner(); }
    SceneObject& Obj(const std::string& path) { return Level().GetTransform().Find(path)->Owner(); }
    SpeedAgentGirl& Girl() { return *Obj("GirlSpot/Girl").GetComponent<SpeedAgentGirl>(); }
    SpeedAgentVehicle& Car() { return *Obj("Vehicle").GetComponent<SpeedAgentVehicle>(); }
    SpeedAgentBanditChaser& Chaser(int i) {
        return *Obj("Chaser" + std::to_string(i)).GetComponent<SpeedAgentBanditChaser>();
    }
    void Tap() {
        game.SetInputFeed([] { Input::PressPointer({360, 640}); });
        Frame();
        game.SetInputFeed([] { Input::ReleasePointer(); });
        Frame();
        game.SetInputFeed(nullptr);
    }
    void Until(GamePhase phase, int limit = 1200) {
        for (int i = 0; i < limit && Phase() != phase; ++i) Frame();
        ASSERT_EQ(Phase(), phase);
    }
    // Runs until the gunman has fired and the player may aim.
    void ToShot() {
        Tap();
        Until(GamePhase::SpeedManipulation);
    }
    // The first stage won the quick way, then the tap to continue: runs until the second stage
    // lets the player aim.
    void ToChase() {
        ToShot();
        Girl().SetSpeed(2.5f);
        Until(GamePhase::Simulation);
        Girl().SetSpeed(1);
        for (int i = 0; i < 600 && !TapToContinueShown(); ++i) Frame();
        ASSERT_TRUE(TapToContinueShown());
        Tap();
        Until(GamePhase::SpeedManipulation);
    }
    bool TapToContinueShown() {
        Transform* managers = GameManager::Instance()->GetTransform().Parent();
        Transform* prompt = managers ? managers->Find("Canvas/TapToContinue") : nullptr;
        return prompt && prompt->Owner().ActiveInHierarchy();
    }
    // The car stops where it is and is put over the chaser: the contact comes at the next step.
    void DriveInto(SpeedAgentBanditChaser& chaser) {
        Car().StopAllRoutines();
        Car().GetTransform().SetPosition(chaser.GetTransform().Position());
        Frame();
        Frame();
    }
};
}  // namespace

TEST_F(BanditLevel, AGirlHeldAtTwiceHerSpeedDodgesAfterHalfHerTime) {
    ToShot();
    Girl().SetSpeed(2);
    Animator& anim = *Obj("GirlSpot/Girl").GetComponent<Animator>();
    int frame = 0;
    for (; frame < 300 && anim.CurrentState() != "Dodge"; ++frame) Frame();
    // 2.3 s of her own time is 1.15 s at factor 2; the jump itself comes 0.1 s later.
    EXPECT_NEAR(frame * kFrame, 1.15f + 0.1f, 2.5f * kFrame);
    EXPECT_TRUE(Girl().Dodging());
}

TEST_F(BanditLevel, TheBulletsFlightDependsOnlyOnItsOwnSpeed) {
    ToShot();
    SceneObject& bullet = Obj("Bullet");
    const Vec3 start = bullet.GetTransform().Position();
    Girl().SetSpeed(2);  // not the bullet's business
    Seconds(0.5);
    const float atSpeed1 = Vec3::Distance(start, bullet.GetTransform().Position());
    EXPECT_NEAR(atSpeed1, 1.2f * 0.5f, 0.03f) << "flyingSpeed 1.2";
    bullet.GetComponent<SpeedAgentBullet>()->SetSpeed(0.5f);
    Seconds(0.5);
    EXPECT_NEAR(Vec3::Distance(start, bullet.GetTransform().Position()), atSpeed1 + 0.3f, 0.03f);
    EXPECT_FLOAT_EQ(bullet.GetTransform().Position().y, start.y) << "level at the muzzle";
}

TEST_F(BanditLevel, OnlyTheFirstSpeedUpOfTheCarIsHeard) {
    auto carSounds = [&] {
        int n = 0;
        for (const auto& e : Events(Traced(), "sound"))
            if (e["op"] == "play" && e["name"].get<std::string>().rfind("Car", 0) == 0) ++n;
        return n;
    };
    ToShot();
    const int before = carSounds();
    Car().SetSpeed(0.3f);
    EXPECT_EQ(carSounds(), before) << "slowing it down is silent";
    Car().SetSpeed(2.5f);
    EXPECT_EQ(carSounds(), before + 1);
    Car().SetSpeed(1);
    Car().SetSpeed(2.5f);
    EXPECT_EQ(carSounds(), before + 1) << "the second speed-up is silent";
}

namespace {
struct HitCase {
    const char* what;
    int removed;  // chasers taken out of the level before the chase
    bool won;
};
}  // namespace

class BanditHits : public BanditLevel, public ::testing::WithParamInterface<HitCase> {};

TEST_P(BanditHits, VictoryNeedsThreeHitsWhateverTheNumberOfChasers) {
    ToShot();
    for (int i = 1; i <= GetParam().removed; ++i)
        game.GetWorld().DestroyImmediate(Obj("Chaser" + std::to_string(i)));
    Girl().SetSpeed(2.5f);
    Until(GamePhase::Simulation);
    for (int i = 0; i < 600 && !TapToContinueShown(); ++i) Frame();
    Tap();
    Until(GamePhase::SpeedManipulation);
    for (int i = GetParam().removed + 1; i <= 3; ++i) DriveInto(Chaser(i));
    EXPECT_EQ(SpeedAgentBanditChaser::Class().chasersHit, 3 - GetParam().removed);
    EXPECT_EQ(LevelManager::Instance()->GetLevelSetup()->LevelEnded(), GetParam().won);
    Seconds(3);  // the victory turn comes before the end
    EXPECT_EQ(Count("endgame", {{"victory", true}}), GetParam().won ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Chasers, BanditHits,
                         ::testing::Values(HitCase{"three chasers all hit", 0, true},
                                           HitCase{"two chasers both hit", 1, false}),
                         CaseName());

TEST_F(BanditLevel, AHitChaserFliesAsARagdollAndASecondContactIsIgnored) {
    ToChase();
    SpeedAgentBanditChaser& chaser = Chaser(2);
    DriveInto(chaser);
    EXPECT_TRUE(chaser.HitByVehicle());
    EXPECT_TRUE(Obj("Chaser2/Character/Ragdoll").ActiveInHierarchy());
    EXPECT_TRUE(Obj("Chaser2").GetTransform().Find("Knife") != nullptr) << "the knife is let go";
    Transform& hips = Obj("Chaser2/Character/Ragdoll/Hips").GetTransform();
    const float y = hips.Position().y;
    Seconds(0.3);
    EXPECT_GT(hips.Position().y, y + 1) << "thrown up";
    DriveInto(chaser);
    EXPECT_EQ(SpeedAgentBanditChaser::Class().chasersHit, 1);
}

TEST_F(BanditLevel, TwoChasersArrivingInOneFrameEndTheLevelOnce) {
    ToChase();
    for (int i : {1, 3}) {
        SceneObject& c = Obj("Chaser" + std::to_string(i));
        Vec3 target = Obj("Chaser" + std::to_string(i) + "Target").GetTransform().Position();
        c.GetTransform().SetPosition(target - Vec3{0, 0, 0.5f});
    }
    Frame();
    Frame();
    EXPECT_EQ(Count("act", {{"what", "arrived"}}), 2);
    EXPECT_EQ(Count("endgame", {{"victory", false}}), 1);
    EXPECT_TRUE(SpeedAgentBanditChaser::Class().missionSuccess);
}

TEST_F(BanditLevel, ARetryCountsItsHitsFromZero) {
    ToChase();
    DriveInto(Chaser(1));
    DriveInto(Chaser(2));
    SceneObject& last = Obj("Chaser3");
    last.GetTransform().SetPosition(Obj("Chaser3Target").GetTransform().Position());
    Frame();
    Until(GamePhase::EndGame, 300);
    EXPECT_EQ(SpeedAgentBanditChaser::Class().chasersHit, 2);
    const Vec2 retry = game.Interface().ElementCentre("RetryButton").value();
    game.SetInputFeed([retry] { Input::PressPointer(retry); });
    Frame();
    game.SetInputFeed([] { Input::ReleasePointer(); });
    Frame();
    game.SetInputFeed(nullptr);
    ToChase();
    EXPECT_EQ(SpeedAgentBanditChaser::Class().chasersHit, 0);
    EXPECT_FALSE(SpeedAgentBanditChaser::Class().missionSuccess);
    DriveInto(Chaser(1));
    EXPECT_EQ(Count("endgame", {{"victory", true}}), 0) << "one hit is not three";
}

TEST_F(BanditLevel, AHitAfterAnArrivalDoesNotTurnTheLossIntoAVictory) {
    ToChase();
    DriveInto(Chaser(1));
    DriveInto(Chaser(2));
    SceneObject& last = Obj("Chaser3");
    last.GetTransform().SetPosition(Obj("Chaser3Target").GetTransform().Position());
    Frame();
    ASSERT_EQ(Count("endgame", {{"victory", false}}), 1);
    DriveInto(Chaser(3));  // the car still drives for a second
    EXPECT_EQ(SpeedAgentBanditChaser::Class().chasersHit, 3) << "the hit still counts";
    Seconds(3);
    EXPECT_EQ(Count("endgame", {}), 1);
    EXPECT_EQ(Count("popup", {{"name", "PopupVictory"}, {"op", "open"}}), 0);
}

TEST_F(BanditLevel, TheCarStopsOneSecondAfterTheEnd) {
    ToChase();
    SceneObject& last = Obj("Chaser3");
    last.GetTransform().SetPosition(Obj("Chaser3Target").GetTransform().Position());
    Frame();
    ASSERT_EQ(Phase(), GamePhase::Simulation);
    Seconds(0.9);
    EXPECT_TRUE(Car().Driving());
    Seconds(0.2);
    EXPECT_FALSE(Car().Driving());
}

namespace {
struct BadBandit {
    const char* what;
    const char* field;
    std::string json;
};

std::string BanditJson(const std::string& components, const std::string& children = "") {
    return R"({ "name": "Bandit", "components": [ )" + components + R"( ], "children": [
        { "name": "End" }, { "name": "Figure" },
        { "name": "Character", "components": [ { "type": "RagdollHumanoid" } ] } )" +
           children + " ] }";
}
const std::string kChaser = R"({ "type": "SpeedAgentBanditChaser",
    "animTransf": { "ref": "Figure" }, "targetTransf": { "ref": "End" },
    "ragdollScript": { "ref": "Character", "component": "RagdollHumanoid" },
    "ragdollCenter": { "ref": "Figure" } })";
}  // namespace

class BanditContent : public ::testing::TestWithParam<BadBandit> {};

TEST_P(BanditContent, IsRefusedAtLoadNamingTheField) {
    ContentFixture f;
    try {
        f.Build(GetParam().json);
        FAIL() << "loaded";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.Field(), GetParam().field) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BanditContent,
    ::testing::Values(BadBandit{"a bullet that does not fly", "SpeedAgentBullet.flyingSpeed",
                                BanditJson(R"({ "type": "SpeedAgentBullet", "flyingSpeed": 0 })")},
                      BadBandit{"a car driving backwards", "SpeedAgentVehicle.movingSpeed",
                                BanditJson(R"({ "type": "SpeedAgentVehicle", "movingSpeed": -1,
                              "destination": { "ref": "End" } })")},
                      BadBandit{"a car going nowhere", "SpeedAgentVehicle.destination",
                                BanditJson(R"({ "type": "SpeedAgentVehicle", "movingSpeed": 5 })")},
                      BadBandit{"a gunman without his bullet", "SpeedAgentBanditGun.bullet",
                                BanditJson(R"({ "type": "SpeedAgentBanditGun",
                              "bulletStartTransf": { "ref": "Figure" },
                              "bulletEndTransf": { "ref": "End" } })")},
                      BadBandit{"a chaser without a body", "SpeedAgentBanditChaser.rb",
                                BanditJson(kChaser)},
                      BadBandit{"a chaser without a target", "SpeedAgentBanditChaser.animTransf",
                                BanditJson(R"({ "type": "SpeedAgentBanditChaser",
                              "animTransf": { "ref": "Figure" } }, { "type": "Rigidbody" })")},
                      BadBandit{"a level without its gunman", "LevelSetupBandit.banditGun",
                                BanditJson(R"({ "type": "LevelSetupBandit" })")}),
    CaseName());

TEST(BanditContentCheck, AGoodChaserLoads) {
    ContentFixture f;
    EXPECT_NO_THROW(f.Build(BanditJson(kChaser + R"(, { "type": "Rigidbody" })")));
}
