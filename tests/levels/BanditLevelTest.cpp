// The bandit level in process: the girl's dodge timer, the bullet's flight, the car's sound and
// the chasers' shared count of hits and arrivals, and the content values refused at load.
#include <gtest/gtest.h>

#include <set>

#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/LevelSetup.h"
#include "levels/bandit/LevelSetupBandit.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "support/CaseName.h"
#include "support/ContentFixture.h"
#include "support/LevelFixture.h"
#include "support/LevelList.h"

using namespace platform;
using LevelSetupBandit::SpeedAgentBanditChaser;
using LevelSetupBandit::SpeedAgentBullet;
using LevelSetupBandit::SpeedAgentGirl;
using LevelSetupBandit::SpeedAgentVehicle;

namespace {
// Plays the bandit level frame by frame and checks the rules that decide it. ToShot brings a test
// to the point where the bullet is flying, and ToChase goes on from there through the first stage
// to the second; most level tests start with one of them. Hits and arrivals are then forced by
// putting the car over a chaser or a chaser on his target. The outcome is read from the agents,
// from the counts the chasers share through Class() and from the trace. The content tests need no
// level: they load small JSON scenes and look at the field a refusal names.
class BanditLevel : public LevelFixture {
protected:
    // The level is found by its name, so these tests don't depend on its number.
    BanditLevel() : LevelFixture(LevelNumberOf("bandit")) {}

    SpeedAgentGirl& Girl() { return *Obj("GirlSpot/Girl").GetComponent<SpeedAgentGirl>(); }
    SpeedAgentVehicle& Car() { return *Obj("Vehicle").GetComponent<SpeedAgentVehicle>(); }
    // i runs from 1 to 3, as in the objects' names. The chaser is looked up on each call, so the
    // helper also serves after a retry.
    SpeedAgentBanditChaser& Chaser(int i) {
        return *Obj("Chaser" + std::to_string(i)).GetComponent<SpeedAgentBanditChaser>();
    }
    // Runs until the gunman has fired and the player may aim.
    void ToShot() {
        Tap();
        Until(GamePhase::SpeedManipulation);
    }
    // From the shot, the first stage won the quick way, then the tap to continue: runs until the
    // second stage lets the player aim.
    void ToChase() {
        ToShot();
        FromShotToChase();
    }
    void FromShotToChase() {
        // Sped up, she uses up her dodge timer early and gets out of the bullet's line without
        // help from the test. Her speed goes back to 1 once the simulation phase has begun.
        Girl().SetSpeed(2.5f);
        Until(GamePhase::Simulation);
        Girl().SetSpeed(1);
        // Gives up after 600 frames, so a stage that is never won fails below instead of hanging.
        for (int i = 0; i < 600 && !TapToContinueShown(); ++i) Frame();
        // A failed ASSERT leaves only this helper; the test that called it runs on.
        ASSERT_TRUE(TapToContinueShown());
        Tap();
        Until(GamePhase::SpeedManipulation);
    }
    bool TapToContinueShown() {
        Transform* managers = GameManager::Instance()->GetTransform().Parent();
        // A missing parent or prompt counts as not shown, so this can be asked at any moment of
        // the level. A prompt under a hidden canvas doesn't count as shown either.
        Transform* prompt = managers ? managers->Find("Canvas/TapToContinue") : nullptr;
        return prompt && prompt->Owner().ActiveInHierarchy();
    }
    // Chaser i put on its target: it arrives at the next step.
    void PutOnTarget(int i) {
        // Each chaser has a target object of his own, named after him.
        const std::string name = "Chaser" + std::to_string(i);
        Obj(name).GetTransform().SetPosition(Obj(name + "Target").GetTransform().Position());
    }
    // Two chasers hit, then the third arrives.
    void LoseWithTwoHits() {
        // The hits must come before the arrival, so that two are already counted when the level is
        // lost.
        DriveInto(Chaser(1));
        DriveInto(Chaser(2));
        PutOnTarget(3);
        Frame();
    }
    // The car stops where it is and is put over the chaser: the contact comes at the next step.
    void DriveInto(SpeedAgentBanditChaser& chaser) {
        // Without this the car's own drive would go on moving it away from the place it is put at.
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
    // Ends at the dodge or after 300 frames, so frame is the number of frames she took; running
    // out also fails the check below.
    for (; frame < 300 && anim.CurrentState() != "Dodge"; ++frame) Frame();
    // 2.3 s of her own time is 1.15 s at factor 2; the jump itself comes 0.1 s later.
    EXPECT_NEAR(frame * kFrame, 1.15f + 0.1f, 2.5f * kFrame);
    EXPECT_TRUE(Girl().Dodging());
}

TEST_F(BanditLevel, AGirlHitAsSheIsAboutToJumpDiesAndNeverDodges) {
    ToShot();
    Girl().SetSpeed(2);
    // Her timer runs out at 1.15 s; she turns for the jump and waits a tenth of a second.
    Seconds(1.15 + kFrame);
    SceneObject& bullet = Obj("Bullet");
    // 1.2 m above her feet puts the bullet inside her body, so the hit doesn't depend on its
    // flight.
    bullet.GetTransform().SetPosition(Obj("GirlSpot/Girl").GetTransform().Position() +
                                      Vec3{0, 1.2f, 0});
    // Long enough for the rest of the wait to pass, so a jump that was not called off would have
    // shown.
    Seconds(0.5);
    EXPECT_TRUE(Girl().Dead());
    Animator& anim = *Obj("GirlSpot/Girl").GetComponent<Animator>();
    EXPECT_EQ(anim.CurrentState(), "Die");
    // The animation tells only the last state. The trace also rules out a dodge that began and was
    // then replaced by her death.
    EXPECT_TRUE(Find(Traced(), "act", {{"agent", "Girl"}, {"what", "dodge"}}).is_null());
}

TEST_F(BanditLevel, TheGirlIsAfraidWhenAChaserReachesHer) {
    ToChase();
    Animator& anim = *Obj("GirlSpot/Girl").GetComponent<Animator>();
    // The chase is left to run by itself, for at most 20 s.
    for (int f = 0; f < 60 * 20 && !LevelSetup::Instance()->LevelEnded(); ++f) Frame();
    ASSERT_TRUE(LevelSetup::Instance()->LevelEnded());
    EXPECT_FALSE(LevelSetup::Instance()->Victory()) << "the car was left alone";
    Seconds(3);  // past where her celebration would have gone on
    EXPECT_EQ(anim.CurrentState(), "Panic");
    // ActiveSelf reads each face's own switch, whatever the state of the bones above it.
    EXPECT_TRUE(Obj("GirlSpot/Girl/Hips/Spine/Chest/Neck/Head/FaceScared").ActiveSelf());
    EXPECT_FALSE(Obj("GirlSpot/Girl/Hips/Spine/Chest/Neck/Head/FaceHappy").ActiveSelf());
}

TEST_F(BanditLevel, TheBulletsFlightDependsOnlyOnItsOwnSpeed) {
    ToShot();
    SceneObject& bullet = Obj("Bullet");
    const Vec3 start = bullet.GetTransform().Position();
    // Her factor must leave the bullet alone; at 2 the bullet would cover 1.2 m in the next half
    // second instead of 0.6 m.
    Girl().SetSpeed(2);  // not the bullet's business
    Seconds(0.5);
    const float atSpeed1 = Vec3::Distance(start, bullet.GetTransform().Position());
    EXPECT_NEAR(atSpeed1, 1.2f * 0.5f, 0.03f) << "flyingSpeed 1.2";
    bullet.GetComponent<SpeedAgentBullet>()->SetSpeed(0.5f);
    Seconds(0.5);
    // The flight is straight, so the distances add up: 0.6 m at full speed, then 1.2 x 0.5 x 0.5 =
    // 0.3 m at half speed, 0.9 m from the start.
    EXPECT_NEAR(Vec3::Distance(start, bullet.GetTransform().Position()), atSpeed1 + 0.3f, 0.03f);
    EXPECT_FLOAT_EQ(bullet.GetTransform().Position().y, start.y) << "level at the muzzle";
}

TEST_F(BanditLevel, OnlyTheFirstSpeedUpOfTheCarIsHeard) {
    auto carSounds = [&] { return int(SoundsPlayed(Traced(), "Car").size()); };
    ToShot();
    // Taken as a base, since the car may have been heard before the player touches it.
    const int before = carSounds();
    Car().SetSpeed(0.3f);
    EXPECT_EQ(carSounds(), before) << "slowing it down is silent";
    Car().SetSpeed(2.5f);
    EXPECT_EQ(carSounds(), before + 1);
    // Back to normal first, so that the next call is a real speed-up and not a repeat of the same
    // value.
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
    // Chasers are removed from the first one up, and the loop below drives into those that are
    // left. With one removed, chasers 2 and 3 are hit.
    for (int i = 1; i <= GetParam().removed; ++i)
        game.GetWorld().DestroyImmediate(Obj("Chaser" + std::to_string(i)));
    FromShotToChase();
    for (int i = GetParam().removed + 1; i <= 3; ++i) DriveInto(Chaser(i));
    // With one chaser removed, everyone left has been hit, yet the count is 2 and the level goes
    // on: what wins is the number three, not an empty field.
    EXPECT_EQ(SpeedAgentBanditChaser::Class().chasersHit, 3 - GetParam().removed);
    // Read straight after the last hit, so the level must count as ended at once, although the
    // trace gets its endgame entry only later.
    EXPECT_EQ(LevelManager::Instance()->GetLevelSetup()->LevelEnded(), GetParam().won);
    Seconds(3);  // the victory turn comes before the end
    EXPECT_EQ(Count(Traced(), "endgame", {{"victory", true}}), GetParam().won ? 1 : 0);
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
    // Find looks for a direct child here, so the knife must have moved from his hand to the
    // chaser's own object.
    EXPECT_TRUE(Obj("Chaser2").GetTransform().Find("Knife") != nullptr) << "the knife is let go";
    Transform& hips = Obj("Chaser2/Character/Ragdoll/Hips").GetTransform();
    // DriveInto has already run two frames, so the throw has begun and the rise is measured from
    // there.
    const float y = hips.Position().y;
    Seconds(0.3);
    EXPECT_GT(hips.Position().y, y + 1) << "thrown up";
    // The car is put on the chaser's own object again; the contact must neither count nor be taken
    // for a new chaser.
    DriveInto(chaser);
    EXPECT_EQ(SpeedAgentBanditChaser::Class().chasersHit, 1);
}

TEST_F(BanditLevel, TwoChasersArrivingInOneFrameEndTheLevelOnce) {
    ToChase();
    for (int i : {1, 3}) {
        SceneObject& c = Obj("Chaser" + std::to_string(i));
        Vec3 target = Obj("Chaser" + std::to_string(i) + "Target").GetTransform().Position();
        // Both get the same offset from their targets, so neither arrives sooner for being nearer.
        c.GetTransform().SetPosition(target - Vec3{0, 0, 0.5f});
    }
    Frame();
    Frame();
    // Both arrivals are carried out and traced, but only the first may end the level.
    EXPECT_EQ(Count(Traced(), "act", {{"what", "arrived"}}), 2);
    EXPECT_EQ(Count(Traced(), "endgame", {{"victory", false}}), 1);
    // The mission is the chasers' own: true here means that they reached her and the player lost.
    EXPECT_TRUE(SpeedAgentBanditChaser::Class().missionSuccess);
}

TEST_F(BanditLevel, ARetryCountsItsHitsFromZero) {
    ToChase();
    LoseWithTwoHits();
    Until(GamePhase::EndGame, 300);
    // Makes sure there is something to reset, as the count is shared by the chasers and not held
    // by one of them.
    EXPECT_EQ(SpeedAgentBanditChaser::Class().chasersHit, 2);
    // value() throws if the button is not on the screen, so the test fails here rather than
    // tapping elsewhere.
    Tap(game.Interface().ElementCentre("RetryButton").value());
    ToChase();
    EXPECT_EQ(SpeedAgentBanditChaser::Class().chasersHit, 0);
    EXPECT_FALSE(SpeedAgentBanditChaser::Class().missionSuccess);
    // Had the two earlier hits been kept, this one would be the third and win the level.
    DriveInto(Chaser(1));
    EXPECT_EQ(Count(Traced(), "endgame", {{"victory", true}}), 0) << "one hit is not three";
}

TEST_F(BanditLevel, AHitAfterAnArrivalDoesNotTurnTheLossIntoAVictory) {
    ToChase();
    LoseWithTwoHits();
    ASSERT_EQ(Count(Traced(), "endgame", {{"victory", false}}), 1);
    // This brings the count to three, the number that wins when nobody has arrived.
    DriveInto(Chaser(3));  // the car still drives for a second
    EXPECT_EQ(SpeedAgentBanditChaser::Class().chasersHit, 3) << "the hit still counts";
    Seconds(3);
    // The empty filter counts victories and losses alike, so a second ending of either kind would
    // show.
    EXPECT_EQ(Count(Traced(), "endgame", {}), 1);
    EXPECT_EQ(Count(Traced(), "popup", {{"name", "PopupVictory"}, {"op", "open"}}), 0);
}

TEST_F(BanditLevel, TheCarStopsOneSecondAfterTheEnd) {
    ToChase();
    PutOnTarget(3);
    Frame();
    // The arrival decides the level, but the phase has not moved on yet, so the car is still being
    // simulated.
    ASSERT_EQ(Phase(), GamePhase::Simulation);
    // Together with the wait of 0.2 s below, this puts the stop between about 0.9 s and 1.1 s
    // after the arrival.
    Seconds(0.9);
    EXPECT_TRUE(Car().Driving());
    Seconds(0.2);
    EXPECT_FALSE(Car().Driving());
}

namespace {
// The field is written as the refusal gives it, with the component's type before the dot. The JSON
// is a whole scene of its own.
struct BadBandit {
    const char* what;
    const char* field;
    std::string json;
};

// The components go on the root object, so their references find End, Figure and Character as its
// children. Several components are given as one text with commas between them.
std::string BanditJson(const std::string& components, const std::string& children = "") {
    return R"({ "name": "Bandit", "components": [ )" + components + R"( ], "children": [
        { "name": "End" }, { "name": "Figure" },
        { "name": "Character", "components": [ { "type": "RagdollHumanoid",
            "animTransf": { "ref": "Pose" }, "ragdollTransf": { "ref": "Ragdoll" } } ],
          "children": [ { "name": "Pose" }, { "name": "Ragdoll" } ] } )" +
           children + " ] }";
}
// Has its references but no Rigidbody: alone it serves as the chaser without a body, and with the
// missing parts added it is the one that loads.
const std::string kChaser = R"({ "type": "SpeedAgentBanditChaser",
    "animTransf": { "ref": "Figure" }, "targetTransf": { "ref": "End" },
    "ragdollScript": { "ref": "Character", "component": "RagdollHumanoid" },
    "ragdollCenter": { "ref": "Figure" } })";
}  // namespace

class BanditContent : public ::testing::TestWithParam<BadBandit> {};

TEST_P(BanditContent, IsRefusedAtLoadNamingTheField) {
    // An empty result means that the scene loaded, which is the failure here.
    const auto e = ContentFixture().Refusal(GetParam().json);
    ASSERT_TRUE(e) << "loaded";
    EXPECT_EQ(e->Field(), GetParam().field) << e->what();
}

// The two car cases each spoil a single field: the one driving backwards has a destination, and
// the one going nowhere has a valid speed.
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

// The counterpart to the refusals: the same chaser text loads once it has a body and a trigger, so
// it was the missing body that got it refused and not a mistake in the JSON.
TEST(BanditContentCheck, AGoodChaserLoads) {
    ContentFixture f;
    EXPECT_NO_THROW(f.Build(BanditJson(
        kChaser +
        R"(, { "type": "Rigidbody" }, { "type": "CapsuleCollider", "isTrigger": true })")));
}

TEST_F(BanditLevel, TheChaseIsFramedCloseEnoughToAimAtOnAPhone) {
    ToChase();
    const Camera& view = *Camera::Main();
    // Each chaser, where the car meets him, stands at least a seventeenth of the screen's height
    // in the view turned to him.
    Car().SetSpeed(2.5f);
    // Each chaser is measured once, in the first frame in which he is seen to be hit, before the
    // throw carries him off.
    std::set<int> measured;
    for (int f = 0; f < 60 * 12 && measured.size() < 3; ++f) {
        Frame();
        for (int i = 1; i <= 3; ++i) {
            if (measured.count(i) || !Chaser(i).HitByVehicle()) continue;
            measured.insert(i);
            const Vec3 feet = Obj("Chaser" + std::to_string(i)).GetTransform().Position();
            // As the player sees him, turned to where the car meets him.
            Transform& eye = Player::Instance()->GetTransform();
            // The turn comes before the measuring, because the height on the screen depends on
            // where the view is pointed.
            eye.SetRotation(platform::Quat::LookRotation(feet - eye.Position()));
            // Screen height of a 1.75 m figure, from the feet up; y grows upwards, so the
            // difference is positive.
            const float tall = view.WorldToScreenPoint(feet + Vec3{0, 1.75f, 0}).y -
                               view.WorldToScreenPoint(feet).y;
            // A seventeenth of 1280 is about 75 pixels.
            EXPECT_GE(tall, 1280 / 17.0f)
                << "chaser " << i << " at " << (feet - view.GetTransform().Position()).Length()
                << " m";
        }
    }
    // Without this, a car that missed a chaser would pass the test with nothing measured for him.
    EXPECT_EQ(measured.size(), 3u) << "the car met every chaser";
}

TEST_F(BanditLevel, EveryThrownChaserStaysInOnePieceAtHisJoints) {
    ToChase();
    for (int i = 1; i <= 3; ++i) {
        const std::string chaser = "Chaser" + std::to_string(i);
        DriveInto(Chaser(i));
        // Each chaser is followed right after his own hit, so the first two are measured before
        // the third hit wins the level.
        const JointStretch s = ThrownFor(120, chaser + "/Character");
        EXPECT_LT(s.worst, 0.04f) << chaser << "'s " << s.bone << " came off its joint";
    }
}

namespace {
// Seconds after the shot at which she is sped up, for half a second.
class BanditDodge : public BanditLevel, public ::testing::WithParamInterface<double> {};
}  // namespace

// Her timer needs 2.3 s of her own time. Pressed at 0.37 s, the half second at 2.5 brings her to
// 1.62 s by 0.87 s, and the rest runs out at about 1.55 s. Pressed at 1.56 s, it runs out during
// the press, at about 1.86 s. The jump follows a tenth of a second later.
TEST_P(BanditDodge, TakesHerOutOfTheBulletsLineBeforeItPasses) {
    ToShot();
    SceneObject& bullet = Obj("Bullet");
    Transform& chest = Obj("GirlSpot/Girl/Hips/Spine/Chest").GetTransform();
    // Larger than any distance in the level, so the first frame replaces it.
    float nearest = 1e9f;
    for (int f = 0; f < 60 * 4 && bullet.ActiveInHierarchy(); ++f) {
        // The cast cuts to whole frames: 0.37 s is frame 22, and the press ends at frame 52.
        if (f == int(GetParam() * 60)) Girl().SetSpeed(2.5f);
        if (f == int((GetParam() + 0.5) * 60)) Girl().SetSpeed(1);
        Frame();
        // The chest's middle: the bone's node is its bottom.
        const Vec3 middle = chest.TransformPoint({0, 0.15f, 0});
        // Kept as the minimum over the whole flight, since the closest moment differs with the
        // time of the press.
        nearest = std::min(nearest, Vec3::Distance(bullet.GetTransform().Position(), middle));
    }
    EXPECT_GT(nearest, 0.45f) << "metres between the bullet and her chest at the closest";
    EXPECT_FALSE(Girl().Dead());
}

// The solution's press, and the last that wins.
INSTANTIATE_TEST_SUITE_P(Presses, BanditDodge, ::testing::Values(0.37, 1.56));
