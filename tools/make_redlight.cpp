// Writes the red-light level's template: a long sand field between walls, the robot at the far
// end, guards on towers at the sides, the main character at the head of the crowd and the
// extras behind him, each with its player index equal to its place in the level's list. A crowd
// of hundreds is not typed by hand; the layout is stated here once and the file regenerated:
//   make_redlight content/levels/redlight.json            # the shipped level, 455 extras
//   make_redlight OUT.json --extras 6                     # a small crowd for tests
// Positions and speeds come from a fixed-seed generator, so the file comes out the same.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using json = nlohmann::ordered_json;

namespace {

// Layout, in world units; the level's root sits at the origin and the runners run along +Z.
constexpr float kStartZ = 3;    // the crowd's front row
// Four units ahead of the front row. Runner offsets reach at most 0.25 forward, so nobody spawns
// level with him.
constexpr float kMCStartZ = 7;  // the main character, at the head of the crowd
// Shared by the main character and the player's camera, which keeps the view straight behind him;
// change it here, not at one of its two uses.
constexpr float kMCX = 1.8f;
constexpr float kFinishZ = 42;
constexpr float kRobotZ = 50;
constexpr float kWallX = 7.4f;
// Limits the crowd's size: with rows one unit apart from z = 3, the 455th runner is in row 32,
// near z = -29. Row 42 is the last that stays on the sand, so 43 rows of 14, or 602 extras, fit.
constexpr float kFieldBackZ = -40;
constexpr float kFieldEndZ = 58;
constexpr int kColumns = 14;
constexpr float kColumnSpacing = 0.88f;
constexpr float kRowSpacing = 1.0f;
constexpr int kRunnerLayer = 9;
constexpr int kBulletLayer = 10;
// Used both as the walls' layer number and, shifted to 1 << 11 = 2048, as the mask in the robot's
// two gaze components. Both uses must come from this constant, or the gaze would look for a layer
// the walls are not on.
constexpr int kWallLayer = 11;

// A linear congruential generator whose single state advances with each draw. Adding, removing or
// reordering a draw changes every value drawn after it, and so the generated level.
struct Rng {
    std::uint32_t state = 20261224;
    float Unit() {
        // Relies on unsigned overflow, which is well defined and wraps modulo 2^32; a signed type
        // would not do here.
        state = state * 1664525u + 1013904223u;
        // Drops the weaker low 8 bits and keeps 24, which a float holds exactly. The result is at
        // least 0 and stays below 1.
        return float(state >> 8) / float(1u << 24);
    }
    // Maps the unit draw linearly: with a = 2.2 and b = 2.8, a draw of 0.5 gives 2.5. Costs
    // exactly one draw.
    float Range(float a, float b) { return a + (b - a) * Unit(); }
};

json V(float x, float y, float z) { return json::array({x, y, z}); }
json C(float r, float g, float b) { return json::array({r, g, b}); }
// Paths are relative to the object that carries the component: "." is itself, ".." its parent, and
// a plain name a child. Moving an object to another depth means rewriting its paths.
json Ref(const std::string& path) { return {{"ref", path}}; }
// For fields that need one component of the target and not the object itself, such as the Animator
// on the main character's figure.
json Ref(const std::string& path, const std::string& component) {
    return {{"ref", path}, {"component", component}};
}
json Asset(const std::string& name) { return {{"asset", name}}; }

// A lit primitive.
json Shape(const std::string& name, const std::string& primitive, json color, json position,
           json scale, json rotation = V(0, 0, 0), const std::string& material = "materials/toon") {
    // Brace lists follow nlohmann's rule: a list made up only of pairs that start with a string
    // becomes an object, and other lists become arrays. The extra braces around a lone component
    // or material therefore matter, as they make an array of one. Solid() needs "components" to be
    // an array.
    return {{"name", name},
            {"position", position},
            {"rotation", rotation},
            {"scale", scale},
            {"components",
             {{{"type", "MeshFilter"}, {"primitive", primitive}, {"color", color}},
              {{"type", "MeshRenderer"}, {"materials", {Asset(material)}}}}}};
}

// Works on its own copy and returns it, so it can wrap a Shape() call directly. The default size
// of 1 leaves the dimensions to the object's scale.
json Solid(json object, int layer, json size = V(1, 1, 1)) {
    object["layer"] = layer;
    object["components"].push_back({{"type", "BoxCollider"}, {"size", size}});
    return object;
}

// Ground that only receives the sun's shadows: drawing it into the shadow map would cost a whole
// map's fill for nothing.
json Ground(json shape) {
    for (auto& component : shape["components"])
        if (component["type"] == "MeshRenderer") component["castShadows"] = false;
    return shape;
}

json Scenery() {
    const float length = kFieldEndZ - kFieldBackZ;
    const float midZ = (kFieldEndZ + kFieldBackZ) / 2;
    json children = json::array();
    children.push_back(
        {{"name", "GroundCollider"},
         {"position", V(0, -0.5f, midZ)},
         {"components", {{{"type", "BoxCollider"}, {"size", V(40, 1, length + 20)}}}}});
    children.push_back(Ground(Shape("Sand", "box", C(0.87f, 0.76f, 0.55f), V(0, -0.05f, midZ),
                                    V(2 * kWallX, 0.1f, length))));
    children.push_back(
        Ground(Shape("Outside", "plane", C(0.62f, 0.7f, 0.5f), V(0, -0.12f, midZ), V(12, 1, 14))));
    // Lines across the sand: where the crowd starts, and the finish.
    children.push_back(Shape("StartLine", "box", C(0.97f, 0.96f, 0.92f),
                             V(0, 0.005f, kMCStartZ + 0.6f), V(2 * kWallX, 0.02f, 0.25f)));
    children.push_back(Shape("FinishLine", "box", C(0.86f, 0.12f, 0.16f),
                             V(0, 0.006f, kFinishZ + 0.3f), V(2 * kWallX, 0.02f, 0.6f)));
    // Tall pastel walls: they stop the robot's gaze as drawn on the ground.
    for (int side : {-1, 1}) {
        std::string s = side < 0 ? "L" : "R";
        children.push_back(Solid(Shape("Wall" + s, "box", C(0.96f, 0.74f, 0.78f),
                                       V(side * (kWallX + 0.25f), 2, midZ), V(0.5f, 4, length)),
                                 kWallLayer));
        children.push_back(Shape("WallTrim" + s, "box", C(0.55f, 0.78f, 0.9f),
                                 V(side * (kWallX + 0.24f), 0.45f, midZ), V(0.54f, 0.9f, length)));
    }
    children.push_back(Solid(Shape("BackWall", "box", C(0.55f, 0.78f, 0.9f),
                                   V(0, 3, kFieldEndZ + 0.25f), V(2 * kWallX + 1, 6, 0.5f)),
                             kWallLayer));
    // The hall's end rises well above the field's walls: the view that follows a runner to the
    // finish looks nearly level there and would otherwise show mostly sky.
    children.push_back(Shape("HallEnd", "box", C(0.84f, 0.6f, 0.68f), V(0, 9, kFieldEndZ + 1.5f),
                             V(2 * kWallX + 16, 18, 0.5f)));
    children.push_back(Shape("HallEndBand", "box", C(0.96f, 0.74f, 0.78f),
                             V(0, 12.5f, kFieldEndZ + 1.2f), V(2 * kWallX + 16, 1.2f, 0.1f)));
    // A tree behind the robot, as on a playground.
    children.push_back(Shape("TreeTrunk", "cylinder", C(0.45f, 0.3f, 0.2f),
                             V(-3.5f, 2, kFieldEndZ - 2.5f), V(0.6f, 2, 0.6f)));
    children.push_back(Shape("TreeCrown", "sphere", C(0.3f, 0.55f, 0.3f),
                             V(-3.5f, 5, kFieldEndZ - 2.5f), V(4, 3.4f, 4)));
    return {{"name", "Scenery"}, {"children", children}};
}

// The wedge drawn on the ground under the head, from a child of the head at ground level.
json Vision(const std::string& name, float headY, bool active, json component) {
    // The head's height is subtracted again to bring the child down to world height 0.06. This
    // holds as long as the robot stands at y = 0 and the head turns only about the vertical. The
    // MeshFilter names no primitive; the gaze component passed in refers to it as its mesh holder.
    return {{"name", name},
            {"active", active},
            {"position", V(0, -headY + 0.06f, 0)},
            {"components",
             {{{"type", "MeshFilter"}},
              {{"type", "MeshRenderer"}, {"materials", {Asset("materials/vision_green")}}},
              component}}};
}

json RobotObject() {
    // Places the head and is also passed to Vision(), which cancels it; both must use the same
    // value or the gaze leaves the ground.
    const float headY = 6.2f;
    const json shell = C(0.93f, 0.6f, 0.2f), dark = C(0.2f, 0.22f, 0.26f);
    const json eye = C(1, 0.2f, 0.15f);
    // The gaze: from the eyes, pitched down, a cone that reaches about 20 units over the sand.
    const float viewRadius = 21, viewAngle = 54;
    // The eye is 6.3 above the sand and pitched 44.5 degrees down. Half the 54 degree cone is 27,
    // so the upper edge points 17.5 degrees down and meets the ground about 20 units away, at a
    // slant of about 20.95. A radius of 21 just covers that; changing height, pitch or angle means
    // working this out again.
    json fov = {{"type", "FieldOfView"},
                {"transf", Ref("../Eye")},
                {"squidGame", Ref("../../..")},
                {"viewRadius", viewRadius},
                {"viewAngle", viewAngle},
                {"obstacleMask", 1 << kWallLayer},
                {"meshResolution", 1.0f},
                {"edgeResolveIterations", 5},
                {"edgeDstThreshold", 0.5f},
                {"maskCutawayDst", 0.1f},
                {"viewMeshHolder", Ref(".", "MeshFilter")},
                {"viewMeshRenderer", Ref(".", "MeshRenderer")}};
    // Takes the same radius, angle and Eye as the component above, so both describe the same area.
    // Its object starts inactive.
    json arc = {{"type", "ArcFOV"},
                {"squidGame", Ref("../../..")},
                {"viewRadius", viewRadius},
                {"viewAngle", viewAngle},
                {"transf", Ref("../Eye")},
                {"meshHolder", Ref(".", "MeshFilter")},
                {"meshRenderer", Ref(".", "MeshRenderer")},
                {"matGreen", Asset("materials/vision_green")},
                {"squidGamePlayerMask", 1 << kWallLayer},
                {"meshResolution", 1.0f},
                {"edgeResolveIterations", 5},
                {"edgeDstThreshold", 0.5f},
                {"maskCutawayDst", 0.1f}};
    // Everything that must turn with the gaze is a child here, since the Robot component is given
    // this object as headTransf. Eye is an empty object that only supplies a position and
    // direction; both gaze components find it as "../Eye".
    json head = {{"name", "Head"},
                 {"position", V(0, headY, 0)},
                 {"children",
                  {Shape("Skull", "box", shell, V(0, 0, 0), V(1.9f, 1.5f, 1.6f)),
                   Shape("Visor", "box", dark, V(0, 0.1f, 0.78f), V(1.5f, 0.6f, 0.1f)),
                   Shape("EyeL", "sphere", eye, V(-0.4f, 0.1f, 0.84f), V(0.32f, 0.32f, 0.2f),
                         V(0, 0, 0), "materials/unlit"),
                   Shape("EyeR", "sphere", eye, V(0.4f, 0.1f, 0.84f), V(0.32f, 0.32f, 0.2f),
                         V(0, 0, 0), "materials/unlit"),
                   Shape("Antenna", "cylinder", dark, V(0, 1.05f, 0), V(0.08f, 0.3f, 0.08f)),
                   Shape("AntennaTip", "sphere", eye, V(0, 1.4f, 0), V(0.2f, 0.2f, 0.2f),
                         V(0, 0, 0), "materials/unlit"),
                   {{"name", "Eye"}, {"position", V(0, 0.1f, 0.8f)}, {"rotation", V(44.5f, 0, 0)}},
                   Vision("FieldOfView", headY, true, fov),
                   Vision("VisionArc", headY, false, arc)}}};
    // Stands 8 units beyond the finish. Without rotation the visor and eyes are on the +Z side,
    // away from the approaching runners, who see the back panel.
    return {{"name", "Robot"},
            {"position", V(0, 0, kRobotZ)},
            {"components",
             {{{"type", "Robot"},
               {"headTransf", Ref("Head")},
               {"interval", 1.5f},
               {"rotationSpeed", 120}},
              {{"type", "BlobShadow"}, {"radius", 1.6f}}}},
            {"children",
             {Shape("Base", "cylinder", dark, V(0, 0.3f, 0), V(2.6f, 0.3f, 2.6f)),
              Shape("Legs", "box", dark, V(0, 1.6f, 0), V(1.4f, 2.2f, 0.9f)),
              Shape("Body", "box", shell, V(0, 3.9f, 0), V(2.4f, 2.6f, 1.6f)),
              Shape("Panel", "box", dark, V(0, 4.0f, -0.81f), V(1.2f, 1, 0.05f)),
              Shape("ArmL", "box", shell, V(-1.5f, 3.8f, 0), V(0.5f, 2.2f, 0.6f)),
              Shape("ArmR", "box", shell, V(1.5f, 3.8f, 0), V(0.5f, 2.2f, 0.6f)),
              Shape("Neck", "cylinder", dark, V(0, 5.35f, 0), V(0.5f, 0.2f, 0.5f)), head}}};
}

json Figure(json colors) {
    json colorsComponent = {{"type", "FigureColors"}};
    // Copies each colour beside "type", which stays first because ordered_json keeps insertion
    // order. A colour key called "type" would overwrite the component's type.
    for (auto& [k, v] : colors.items()) colorsComponent[k] = v;
    return colorsComponent;
}

json Guard(const std::string& name, float x, float z) {
    const int side = x < 0 ? 1 : -1;  // faces the field
    // Must equal the height of the box in Tower(), or the guard floats or sinks.
    const float towerTop = 3.2f;
    // "../.." climbs from the gun over the guard to the level. At 3.2 + 1.3 = 4.5 the gun is above
    // the side walls, which end at 4. The muzzle is 0.05 in front of the barrel's end.
    json gun = {
        {"name", "Gun"},
        {"position", V(0.3f, 1.3f, 0.45f)},
        {"components",
         {{{"type", "Gun"}, {"bulletStartTransf", Ref("Muzzle")}, {"squidGame", Ref("../..")}}}},
        {"children",
         {Shape("Barrel", "box", C(0.12f, 0.12f, 0.14f), V(0, 0, 0.3f), V(0.09f, 0.12f, 0.8f)),
          {{"name", "Muzzle"}, {"position", V(0, 0, 0.75f)}}}}};
    return {{"name", name},
            {"position", V(x, towerTop, z)},
            {"rotation", V(0, side > 0 ? 90.0f : -90.0f, 0)},
            {"components",
             {Figure({{"skin", C(0.85f, 0.86f, 0.9f)},
                      {"top", C(0.16f, 0.15f, 0.2f)},
                      {"bottom", C(0.16f, 0.15f, 0.2f)},
                      {"shoes", C(0.08f, 0.08f, 0.08f)}})}},
            {"children", {{{"prefab", "characters/humanoid"}}, gun}}};
}

json Tower(const std::string& name, float x, float z) {
    // With guards at x = 8.7 and a width of 1.6, the tower's near face is at 7.9, flush against
    // the outside of the wall.
    return Shape(name, "box", C(0.55f, 0.78f, 0.9f), V(x, 1.6f, z), V(1.6f, 3.2f, 1.6f));
}

json MainCharacterObject() {
    json clips = json::array();
    for (const char* clip : {"Idle", "Run", "Fall", "Dance"})
        clips.push_back(Asset(std::string("anim/") + clip));
    // His speed of 3 is above the extras' range of 2.2 to 2.8. AimPoint serves both the guns and
    // the beam, so moving it shifts both.
    return {{"name", "MainCharacter"},
            {"layer", 8},
            {"position", V(kMCX, 0, kMCStartZ)},
            {"components",
             {{{"type", "MainCharacter"},
               {"runningSpeed", 3},
               {"transf", Ref(".")},
               {"gunAimTransf", Ref("AimPoint")},
               {"markObj", Ref("Mark")},
               {"levelSetupSquidGame", Ref("..")},
               {"anim", Ref("Figure", "Animator")},
               {"beamTargetTransf", Ref("AimPoint")},
               {"highlight", Ref(".")}},
              // Tall, so that the view's centre finds him all along his run.
              {{"type", "BoxCollider"},
               {"isTrigger", true},
               {"size", V(0.9f, 2.6f, 0.7f)},
               {"center", V(0, 1.1f, 0)}},
              {{"type", "Highlight"}},
              Figure({{"skin", C(0.94f, 0.76f, 0.62f)},
                      {"top", C(0.98f, 0.42f, 0.12f)},
                      {"bottom", C(0.98f, 0.42f, 0.12f)},
                      {"shoes", C(0.95f, 0.95f, 0.95f)}}),
              {{"type", "BlobShadow"}, {"radius", 0.45f}}}},
            {"children",
             {{{"prefab", "characters/humanoid"},
               {"components", {{{"type", "Animator"}, {"clips", clips}}}}},
              {{"name", "AimPoint"}, {"position", V(0, 1.2f, 0)}},
              {{"name", "Mark"},
               {"active", false},
               {"position", V(0, 2.3f, 0)},
               {"rotation", V(45, 0, 45)},
               {"scale", V(0.3f, 0.3f, 0.3f)},
               {"components",
                {{{"type", "MeshFilter"}, {"primitive", "box"}, {"color", C(1, 0.12f, 0.1f)}},
                 {{"type", "MeshRenderer"}, {"materials", {Asset("materials/unlit")}}}}}}}}};
}

// Floats keep four decimals in the file: 0.05, not 0.05000000074505806.
void Round(json& node) {
    // Integers fail this test and stay as they are, which keeps layers, masks and player indices
    // exact.
    if (node.is_number_float()) {
        // 0.05f times 10000 is about 500.000007, which rounds to 500 and gives 0.05 as a double.
        // Anything smaller than 0.00005 becomes 0.
        node = std::round(node.get<double>() * 1e4) / 1e4;
    } else if (node.is_structured()) {
        // Covers arrays and objects alike; iterating over an object yields its values, so keys are
        // untouched.
        for (auto& child : node) Round(child);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: make_redlight OUT.json [--extras N]\n";
        return 2;
    }
    int extrasCount = 455;
    for (int i = 2; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--extras") extrasCount = std::atoi(argv[i + 1]);
    if (extrasCount < 0) return 2;

    Rng rng;
    const json skins[] = {C(0.96f, 0.8f, 0.66f), C(0.78f, 0.57f, 0.42f), C(0.5f, 0.34f, 0.24f)};
    json children = json::array();
    children.push_back({{"name", "Sun"},
                        {"rotation", V(40, -65, 0)},
                        {"components", {{{"type", "Light"}, {"intensity", 1.0f}}}}});
    // Above and behind the main character, looking at him down the field.
    children.push_back(
        {{"prefab", "player/player"},
         {"name", "Player"},
         {"position", V(kMCX, 9, kMCStartZ - 12)},
         {"rotation", V(31, 0, 0)},
         {"components",
          {{{"type", "Player"}, {"movespeed", 40}}, {{"type", "Camera"}, {"fieldOfView", 54}}}}});
    children.push_back(Scenery());
    // The crowd's footfalls on the sand, for as long as the level is shown.
    children.push_back({{"name", "Ambience"},
                        {"components",
                         {{{"type", "AudioSource"},
                           {"clip", Asset("sounds/footfalls_loop")},
                           {"playOnAwake", true},
                           {"loop", true},
                           {"volume", 0.6f}}}}});
    children.push_back(RobotObject());
    json guns = json::array();
    const float guardX = kWallX + 1.3f;
    for (float z : {16.0f, 32.0f})
        for (int side : {-1, 1}) {
            std::string name =
                std::string("Guard") + (side < 0 ? "L" : "R") + std::to_string(static_cast<int>(z));
            children.push_back(Tower(name + "Tower", side * guardX, z));
            children.push_back(Guard(name, side * guardX, z));
            guns.push_back(Ref(name + "/Gun"));
        }
    children.push_back(MainCharacterObject());

    json extras = json::array();
    for (int i = 0; i < extrasCount; ++i) {
        int row = i / kColumns, column = i % kColumns;
        float x = (column - (kColumns - 1) / 2.0f) * kColumnSpacing + rng.Range(-0.18f, 0.18f);
        float z = kStartZ - row * kRowSpacing + rng.Range(-0.25f, 0.25f);
        float speed = rng.Range(2.2f, 2.8f);
        std::string name = "Runner" + std::to_string(i);
        json figure = {{"components", {{{"type", "Animator"}, {"speed", 0.8f + speed / 7}}}}};
        children.push_back(
            {{"prefab", "redlight/runner"},
             {"name", name},
             {"position", V(x, 0, z)},
             {"components",
              {{{"type", "SquidGameExtra"}, {"playerIndex", i}, {"runningSpeed", speed}},
               {{"type", "FigureColors"}, {"skin", skins[(i * 7 + row) % 3]}}}},
             {"overrides", {{"Figure", figure}}}});
        extras.push_back(Ref(name));
    }

    json setup = {{"type", "LevelSetupSquidGame"},
                  {"player", Ref("Player")},
                  {"speedAgents", {Ref("MainCharacter")}},
                  {"playerRotationSpeed", 40},
                  {"rotXMin", -5},
                  {"rotXMax", 40},
                  {"rotYMin", -35},
                  {"rotYMax", 35},
                  {"speedLow", 0.05f},
                  {"speedHigh", 1.6f},
                  {"victoryLine", "He crossed the line\nand no one saw him!"},
                  {"lossLine", "The robot saw him move.\nHold him still as it looks."},
                  {"mc", Ref("MainCharacter")},
                  {"extras", extras},
                  {"robot", Ref("Robot")},
                  {"guns", guns},
                  {"bulletTemplate", Asset("redlight/bullet")},
                  {"bloodParticle", Asset("redlight/blood")},
                  {"bloodY", 0.02f},
                  {"bloodScale", 2.2f},
                  {"finishZ", kFinishZ},
                  // A marked main character runs past the line up to the back wall, not through.
                  {"hallEndZ", kFieldEndZ - 0.5f},
                  // Long enough to stop under two looks and still cross; short enough that
                  // holding him still for ever is caught well within three times the play that
                  // does nothing.
                  {"gameTime", 24.0f},
                  {"fovGreen", Asset("materials/vision_green")},
                  {"fovRed", Asset("materials/vision_red")},
                  {"runnerLayer", kRunnerLayer},
                  {"bulletLayer", kBulletLayer}};
    // The outcome is seen from above the crowd.
    json outcome = {{"type", "OutcomeCamera"},
                    {"victoryFigure", Ref("MainCharacter")},
                    {"lossFigure", Ref("MainCharacter")},
                    {"minPitch", 35}};
    // The view keeps pace with him down the field, so that he stays as near as at the start and
    // in front of the crowd that overtakes him.
    json follow = {{"type", "FollowCamera"},
                   {"target", Ref("MainCharacter")},
                   {"direction", V(0, 0, 1)},
                   {"lag", 0.3f}};
    json level = {{"name", "RedLightLevel"},
                  {"components", {setup, outcome, follow}},
                  {"children", children}};
    Round(level);
    std::ofstream out(argv[1]);
    out << level.dump(1) << "\n";
    if (!out) {
        std::cerr << "cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
