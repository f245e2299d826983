/*
 * Decides each frame whether the player needs help finding the level's cue agent, and draws that
 * help in screen space. Aimed runs the wait: time with nothing under the aim counts from
 * emptySince_, and once the delay has passed Show puts the cue up and Place positions it again
 * every frame. LateUpdate ends the cue and the wait when the phase is no longer SpeedManipulation.
 * A non-empty shownName_ marks the cue as up, which pairs each "show" in the trace with one
 * "hide".
 */
#include "aiming/AimCue.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "aiming/Player.h"
#include "aiming/ScreenBounds.h"
#include "flow/GameManager.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/Screen.h"
#include "platform/io/Trace.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Canvas.h"
#include "progress/PlayerDataManager.h"

using platform::Vec2;
using platform::Vec3;

namespace {
// Frame times summed in floats fall a hair short of the delay they add up to.
constexpr double kTimeEpsilon = 1e-6;

// Leaves an object already in the wanted state alone, since Place asks again every frame; an
// unbound rect is skipped.
void SetShown(platform::RectTransform* rect, bool shown) {
    if (rect && rect->Owner().ActiveSelf() != shown) rect->Owner().SetActive(shown);
}
}  // namespace

void AimCue::Bind(platform::FieldBinder& b) {
    b.Field("marker", marker);
    b.Field("arrow", arrow);
    b.Field("hint", hint);
    b.Field("delay", delay);
    b.Field("edgeMargin", edgeMargin);
    b.Field("markerPadding", markerPadding);
    b.Field("markerMin", markerMin);
    b.Field("markerMax", markerMax);
}

void AimCue::Validate(const platform::ContentCheck& check) const {
    check.InRange("delay", delay, 0, 10);
    check.InRange("edgeMargin", edgeMargin, 0, 1000);
    check.InRange("markerPadding", markerPadding, 1, 10);
    check.InRange("markerMin", markerMin, 1, 2000);
    // The lower bound is markerMin because std::clamp in Place is undefined when its minimum
    // exceeds its maximum.
    check.InRange("markerMax", markerMax, markerMin, 4000);
}

void AimCue::LateUpdate() {
    GameManager* game = GameManager::Instance();
    if (game && game->GetGamePhase() == GamePhase::SpeedManipulation) return;
    // The next call of Aimed then starts a fresh wait.
    aiming_ = false;
    Hide();
}

void AimCue::Aimed(SpeedAgent* focus) {
    LevelSetup* level = LevelSetup::Instance();
    const double now = GetWorld().GetTime().time;
    // Drops an empty spell left from earlier aiming; otherwise its old emptySince_ would count and
    // the cue could show at once.
    if (!aiming_) {
        aiming_ = true;
        empty_ = false;
    }
    if (focus || GameManager::IsInRecordingMode()) {
        empty_ = false;
        Hide();
        return;
    }
    if (!empty_) {
        empty_ = true;
        emptySince_ = now;
    }
    SpeedAgent* target = level ? level->CueAgent() : nullptr;
    // With a delay of 0.4 and the aim empty since 2.0, the cue is due from 2.4. A missing or
    // disabled target hides it but leaves the wait running, so it returns as soon as the target
    // does.
    if (now - emptySince_ + kTimeEpsilon < delay || !target || !target->IsActiveAndEnabled()) {
        Hide();
        return;
    }
    // Also true when the shown agent is gone; Hide then closes the old cue before the new one
    // opens.
    if (shown_.Get() != target) {
        Hide();
        Show(*target);
    }
    Place(*target);
}

void AimCue::Show(SpeedAgent& agent) {
    shown_ = &agent;
    shownName_ = agent.Name();
    platform::Trace::Emit("cue", {{"agent", shownName_}, {"op", "show"}});
    // Read once per showing, so a cue already up keeps its hint as it was.
    if (platform::SceneObject* text = hint.Get())
        text->SetActive(!PlayerDataManager::GetPlayerData().introComplete);
}

void AimCue::Hide() {
    // Tests the name and not shown_, which may already be null if the agent was destroyed while
    // the cue was up.
    if (shownName_.empty()) return;
    platform::Trace::Emit("cue", {{"agent", shownName_}, {"op", "hide"}});
    shown_ = nullptr;
    shownName_.clear();
    SetShown(marker.Get(), false);
    SetShown(arrow.Get(), false);
    if (platform::SceneObject* text = hint.Get()) text->SetActive(false);
}

void AimCue::Place(SpeedAgent& agent) {
    Player* player = Player::Instance();
    platform::Camera* cam = player ? player->Cam() : nullptr;
    if (!cam) return;
    const platform::Canvas* canvas = GetWorld().FindObjectOfType<platform::Canvas>();
    const float unit = canvas ? canvas->ScaleFactor() : 1.0f;
    const Vec2 screen{float(platform::Screen::Width()), float(platform::Screen::Height())};
    const Vec2 centre = screen * 0.5f;

    const auto figure = ScreenBounds::OfFigure(*cam, agent.Owner());
    const Vec2 at = figure ? figure->Centre() : centre;
    // Judged by the centre of the figure's bounds, so a figure half off screen still gets the ring
    // while its centre is inside.
    const bool inView = figure && at.x >= 0 && at.x <= screen.x && at.y >= 0 && at.y <= screen.y;
    SetShown(marker.Get(), inView);
    SetShown(arrow.Get(), !inView);
    if (inView) {
        if (platform::RectTransform* ring = marker.Get()) {
            const Vec2 size = figure->max - figure->min;
            // Pixels over unit give interface units: a 200 by 300 pixel figure at padding 1.4 and
            // unit 2 gives 300 * 1.4 / 2 = 210, while a 100 pixel one gives 70 and is raised to a
            // markerMin of 140.
            const float side =
                std::clamp(std::max(size.x, size.y) * markerPadding / unit, markerMin, markerMax);
            ring->sizeDelta = {side, side};
            ring->GetTransform().SetPosition({at.x, at.y, 0});
        }
        return;
    }
    platform::RectTransform* pointer = arrow.Get();
    if (!pointer) return;
    // The way to turn: towards where the agent projects, or, behind the view, towards its side.
    const platform::SceneObject* aimed = agent.BeamTargetTransf();
    const Vec3 world = (aimed ? aimed : &agent.Owner())->GetTransform().Position();
    const platform::Transform& eye = cam->GetTransform();
    const Vec3 local = eye.Rotation().Inverse() * (world - eye.Position());
    Vec2 way{local.x, local.y};
    // Only a point in front of the near plane projects usefully; behind the eye the projection
    // would come out mirrored, so the camera-space x and y stand.
    if (local.z > cam->nearClipPlane) {
        const Vec3 s = cam->WorldToScreenPoint(world);
        way = Vec2{s.x, s.y} - centre;
    }
    // An agent straight behind gives no direction, and the arrow then points down.
    if (way.Length() < 1e-4f) way = {0, -1};
    way = way.Normalized();
    // Out along that way to the edge, kept the margin inside it.
    const float margin = edgeMargin * unit;
    const Vec2 room{std::max(centre.x - margin, 0.0f), std::max(centre.y - margin, 0.0f)};
    float reach = std::numeric_limits<float>::max();
    // The nearer edge wins. At 720x1280 with a margin of 90, room is (270, 550); for way (0.6,
    // 0.8) the reaches are 450 and 687.5, so the tip lies at (630, 1000). Near-zero parts are
    // skipped to avoid dividing by zero.
    if (std::abs(way.x) > 1e-6f) reach = std::min(reach, room.x / std::abs(way.x));
    if (std::abs(way.y) > 1e-6f) reach = std::min(reach, room.y / std::abs(way.y));
    const Vec2 tip = centre + way * reach;
    // The arrow's picture points up its own y axis.
    const float angle = std::atan2(way.y, way.x) * platform::Mathf::Rad2Deg - 90;
    pointer->GetTransform().SetPositionAndRotation({tip.x, tip.y, 0},
                                                   platform::Quat::Euler(0, 0, angle));
}
