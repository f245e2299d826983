// Writes the figures of the scenes: the humanoid every character is built from, its ragdoll twin
// on the same bones (with their bodies, colliders and joints), the faces and things a head can
// wear, and the car (into vehicles/ beside the characters' folder). Each is stated here once and
// the files regenerated:
//   make_figures content/characters
// The shapes are rounded and sized rather than scaled: each limb is a tapered capsule from its
// joint to the next, ending in the ball the next limb starts with, so that no pose opens a gap
// at a joint; the trunk's pieces overlap past their joints. The head and hands are large, as
// casual figures have them. FigureColors dresses every "Shape" by the bone it hangs on.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using json = nlohmann::ordered_json;

namespace {

json V(float x, float y, float z) { return json::array({x, y, z}); }
json Asset(const std::string& name) { return {{"asset", name}}; }
json ParentBody(const std::string& path) { return {{"ref", path}, {"component", "Rigidbody"}}; }

// A lit mesh: a primitive with its size (sized shapes) or scale, in a colour or left to
// FigureColors.
struct Look {
    std::string primitive;
    json size = nullptr;  // the sized shapes' size, else null
    float round = 0;
    json position = V(0, 0, 0);
    json rotation = nullptr;
    json scale = nullptr;
    json color = nullptr;
};

json Mesh(const std::string& name, const Look& look) {
    json filter = {{"type", "MeshFilter"}, {"primitive", look.primitive}};
    if (!look.size.is_null()) filter["size"] = look.size;
    if (look.round > 0) filter["round"] = look.round;
    if (!look.color.is_null()) filter["color"] = look.color;
    json node = {{"name", name}, {"position", look.position}};
    if (!look.rotation.is_null()) node["rotation"] = look.rotation;
    if (!look.scale.is_null()) node["scale"] = look.scale;
    node["components"] = {filter,
                          {{"type", "MeshRenderer"}, {"materials", {Asset("materials/toon")}}}};
    return node;
}

Look Limb(float top, float bottom, float length) { return {"limb", V(top, bottom, length)}; }
Look RoundedBox(json size, float round, json position) {
    return {"roundedBox", size, round, position};
}

// The bones, parent first, with the shape each one shows and, for the ragdoll, what it carries.
struct Bone {
    std::string path;  // below the root
    json position;
    Look shape;
    json ragdoll = json::array();  // the ragdoll's components on this bone
};

// Both pieces of an arm are one limb, and both of a leg, and the trunk below the chest one
// rounded box: a crowd of figures draws each shape in one batch, so the fewer the cheaper. Each
// limb's top ball is at least its parent's end ball, so the joint stays covered; the upper arm
// ends 1.5 cm short of the elbow, inside the forearm's ball, and the forearm 1.5 cm into the hand.
const Look kArm = Limb(0.062f, 0.05f, 0.265f);
const Look kLeg = Limb(0.082f, 0.06f, 0.42f);
constexpr float kNeck = 0.056f;

json Collider(const std::string& type, json fields) {
    json c = {{"type", type}};
    for (auto& [k, v] : fields.items()) c[k] = v;
    return c;
}
json Body(float mass) { return {{"type", "Rigidbody"}, {"mass", mass}, {"angularDrag", 0.05f}}; }
json ConeTwist(const std::string& parent, json axis, float swing1, float swing2, float twist) {
    return {{"type", "ConeTwistJoint"},
            {"connectedBody", ParentBody(parent)},
            {"axis", axis},
            {"swingLimit1", swing1},
            {"swingLimit2", swing2},
            {"twistLimit", twist}};
}
json Hinge(float low, float high) {
    return {{"type", "HingeJoint"},
            {"connectedBody", ParentBody("..")},
            {"axis", V(1, 0, 0)},
            {"lowLimit", low},
            {"highLimit", high}};
}

std::vector<Bone> Bones() {
    std::vector<Bone> bones;
    bones.push_back(
        {"Hips",
         V(0, 0.95f, 0),
         RoundedBox(V(0.34f, 0.25f, 0.23f), 0.1f, V(0, 0.02f, 0)),
         {Collider("BoxCollider", {{"size", V(0.32f, 0.22f, 0.22f)}, {"center", V(0, 0.03f, 0)}}),
          Body(0.9f)}});
    bones.push_back(
        {"Hips/Spine", V(0, 0.12f, 0), RoundedBox(V(0.33f, 0.27f, 0.22f), 0.1f, V(0, 0.1f, 0))});
    bones.push_back(
        {"Hips/Spine/Chest",
         V(0, 0.2f, 0),
         RoundedBox(V(0.41f, 0.31f, 0.24f), 0.1f, V(0, 0.11f, 0)),
         {Collider("BoxCollider", {{"size", V(0.36f, 0.32f, 0.22f)}, {"center", V(0, 0.12f, 0)}}),
          Body(0.9f), ConeTwist("../..", V(0, 1, 0), 30, 30, 20)}});
    // The neck runs from the head's joint down to its own.
    Look neck = Limb(kNeck, kNeck, 0.1f);
    neck.position = V(0, 0.1f, 0);
    bones.push_back({"Hips/Spine/Chest/Neck", V(0, 0.22f, 0), neck});
    Look head{"sphere"};
    head.position = V(0, 0.15f, 0);
    head.scale = V(0.38f, 0.36f, 0.35f);
    bones.push_back({"Hips/Spine/Chest/Neck/Head",
                     V(0, 0.1f, 0),
                     head,
                     {Collider("SphereCollider", {{"radius", 0.11f}, {"center", V(0, 0.1f, 0)}}),
                      Body(0.45f), ConeTwist("../..", V(0, 1, 0), 40, 40, 40)}});
    for (const char* side : {"L", "R"}) {
        const float x = side[0] == 'L' ? -1.0f : 1.0f;
        const std::string arm = std::string("Hips/Spine/Chest/UpperArm") + side;
        bones.push_back(
            {arm,
             V(0.22f * x, 0.15f, 0),
             kArm,
             {Collider("CapsuleCollider",
                       {{"radius", 0.05f}, {"height", 0.3f}, {"center", V(0, -0.14f, 0)}}),
              Body(0.3f), ConeTwist("..", V(0, -1, 0), 80, 80, 40)}});
        const std::string forearm = arm + "/LowerArm" + side;
        bones.push_back(
            {forearm,
             V(0, -0.28f, 0),
             kArm,
             {Collider("CapsuleCollider",
                       {{"radius", 0.045f}, {"height", 0.42f}, {"center", V(0, -0.19f, 0)}}),
              Body(0.225f), Hinge(-140, 0)}});
        Look hand{"sphere"};
        hand.position = V(0, -0.06f, 0.005f);
        hand.scale = V(0.125f, 0.14f, 0.105f);
        bones.push_back({forearm + "/Hand" + side, V(0, -0.25f, 0), hand});
    }
    for (const char* side : {"L", "R"}) {
        const float x = side[0] == 'L' ? -1.0f : 1.0f;
        const std::string leg = std::string("Hips/UpperLeg") + side;
        bones.push_back(
            {leg,
             V(0.1f * x, -0.05f, 0),
             kLeg,
             {Collider("CapsuleCollider",
                       {{"radius", 0.07f}, {"height", 0.42f}, {"center", V(0, -0.21f, 0)}}),
              Body(0.6f), ConeTwist("..", V(0, -1, 0), 70, 35, 20)}});
        const std::string shin = leg + "/LowerLeg" + side;
        bones.push_back(
            {shin,
             V(0, -0.42f, 0),
             kLeg,
             {Collider("CapsuleCollider",
                       {{"radius", 0.06f}, {"height", 0.5f}, {"center", V(0, -0.24f, 0)}}),
              Body(0.45f), Hinge(0, 140)}});
        // A shoe round the ankle, its sole on the ground.
        bones.push_back({shin + "/Foot" + side, V(0, -0.42f, 0),
                         RoundedBox(V(0.135f, 0.11f, 0.27f), 0.05f, V(0, -0.005f, 0.055f))});
    }
    return bones;
}

// The head's surface, to set a face's features on: an ellipsoid round `kHeadCentre` in the
// head bone's space, the face looking along +Z.
const float kHeadCentre[3] = {0, 0.15f, 0};
const float kHeadRadii[3] = {0.19f, 0.18f, 0.175f};

// Euler angles in degrees applied as the engine applies them: Z, then X, then Y.
struct Turn {
    float x, y, z;
    void Apply(float& px, float& py, float& pz) const {
        const float r = 3.14159265f / 180;
        float cx = std::cos(x * r), sx = std::sin(x * r), cy = std::cos(y * r),
              sy = std::sin(y * r), cz = std::cos(z * r), sz = std::sin(z * r);
        float ax = px * cz - py * sz, ay = px * sz + py * cz, az = pz;  // about Z
        float bx = ax, by = ay * cx - az * sx, bz = ay * sx + az * cx;  // about X, +pitch down
        px = bx * cy + bz * sy;                                         // about Y
        py = by;
        pz = -bx * sy + bz * cy;
    }
};

// A feature whose point `middle` (in its own space) sits at (x, y) on the face, `out` above the
// skin, lying along it and turned by `roll` in its plane.
Look OnFace(Look look, float x, float y, float out, float roll = 0, float middleY = 0) {
    const float dx = x / kHeadRadii[0], dy = (y - kHeadCentre[1]) / kHeadRadii[1];
    const float z = kHeadRadii[2] * std::sqrt(std::max(0.0f, 1 - dx * dx - dy * dy));
    // The ellipsoid's normal there.
    float nx = x / (kHeadRadii[0] * kHeadRadii[0]);
    float ny = (y - kHeadCentre[1]) / (kHeadRadii[1] * kHeadRadii[1]);
    float nz = z / (kHeadRadii[2] * kHeadRadii[2]);
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= length;
    ny /= length;
    nz /= length;
    const float degrees = 180 / 3.14159265f;
    const Turn turn{-std::asin(ny) * degrees, std::atan2(nx, nz) * degrees, roll};
    float mx = 0, my = middleY, mz = 0;
    turn.Apply(mx, my, mz);
    look.position = V(x + nx * out - mx, y + ny * out - my, z + nz * out - mz);
    look.rotation = V(turn.x, turn.y, turn.z);
    return look;
}

const json kInk = V(0.1f, 0.08f, 0.1f), kWhite = V(0.98f, 0.98f, 0.98f);
const json kLips = V(0.5f, 0.14f, 0.16f), kBlush = V(1, 0.55f, 0.55f), kTear = V(0.55f, 0.82f, 1);
constexpr float kEyeX = 0.075f, kEyeY = 0.17f, kMouthY = 0.085f;

Look Ellipsoid(json scale, json color) {
    Look l{"sphere"};
    l.scale = scale;
    l.color = color;
    return l;
}
Look ArcLook(float radius, float thickness, float degrees, json color) {
    Look l{"arc", V(radius, thickness, degrees)};
    l.color = color;
    return l;
}
Look Bar(float length, float thickness, json color) {
    Look l{"roundedBox", V(length, thickness, thickness), thickness / 2 - 0.0005f};
    l.color = color;
    return l;
}

// Open eyes: dark ovals with a light catching them.
void OpenEyes(json& parts) {
    for (int side : {-1, 1}) {
        const std::string s = side < 0 ? "L" : "R";
        parts.push_back(Mesh("Eye" + s, OnFace(Ellipsoid(V(0.062f, 0.085f, 0.032f), kInk),
                                               side * kEyeX, kEyeY, 0.004f)));
        parts.push_back(Mesh("Glint" + s, OnFace(Ellipsoid(V(0.022f, 0.024f, 0.012f), kWhite),
                                                 side * kEyeX + 0.011f, kEyeY + 0.017f, 0.017f)));
    }
}
// Closed eyes, the arcs turned up (a laugh) or down (a sob).
void ClosedEyes(json& parts, bool laughing) {
    for (int side : {-1, 1}) {
        const std::string s = side < 0 ? "L" : "R";
        const float r = 0.028f;
        Look lid = OnFace(ArcLook(r, 0.009f, 150, kInk), side * kEyeX, kEyeY, 0.004f,
                          laughing ? 180.0f : 0.0f, -r);
        parts.push_back(Mesh("Eye" + s, lid));
    }
}
void Blush(json& parts) {
    for (int side : {-1, 1})
        parts.push_back(
            Mesh(side < 0 ? "BlushL" : "BlushR",
                 OnFace(Ellipsoid(V(0.05f, 0.028f, 0.012f), kBlush), side * 0.118f, 0.118f, 0.0f)));
}
// Brows lifted in the middle (fear, grief) or pulled down to it (anger).
void Brows(json& parts, float tilt) {
    for (int side : {-1, 1})
        parts.push_back(Mesh(
            side < 0 ? "BrowL" : "BrowR",
            OnFace(Bar(0.06f, 0.016f, kInk), side * kEyeX, kEyeY + 0.075f, 0.004f, side * tilt)));
}
// A mouth's arc: a smile, or turned over a frown, its middle at the mouth's height.
Look Mouth(float radius, float thickness, float degrees, bool frown) {
    return OnFace(ArcLook(radius, thickness, degrees, kLips), 0, kMouthY, 0.002f,
                  frown ? 180.0f : 0.0f, -radius);
}

struct Face {
    std::string file;
    json parts;
};

std::vector<Face> Faces() {
    std::vector<Face> faces;
    json p = json::array();
    OpenEyes(p);
    p.push_back(Mesh("Mouth", Mouth(0.042f, 0.012f, 105, false)));
    faces.push_back({"neutral", p});

    p = json::array();
    ClosedEyes(p, true);
    p.push_back(Mesh("Mouth", Mouth(0.05f, 0.02f, 150, false)));
    Blush(p);
    faces.push_back({"happy", p});

    p = json::array();
    ClosedEyes(p, false);
    Brows(p, -18);
    for (int side : {-1, 1})
        p.push_back(Mesh(side < 0 ? "TearL" : "TearR",
                         OnFace(Ellipsoid(V(0.026f, 0.05f, 0.02f), kTear), side * (kEyeX + 0.01f),
                                kEyeY - 0.05f, 0.006f)));
    p.push_back(Mesh("Mouth", Mouth(0.04f, 0.01f, 120, true)));
    faces.push_back({"cry", p});

    p = json::array();
    for (int side : {-1, 1}) {
        const std::string s = side < 0 ? "L" : "R";
        p.push_back(Mesh("White" + s, OnFace(Ellipsoid(V(0.07f, 0.09f, 0.032f), kWhite),
                                             side * kEyeX, kEyeY, 0.004f)));
        p.push_back(Mesh("Pupil" + s, OnFace(Ellipsoid(V(0.03f, 0.036f, 0.014f), kInk),
                                             side * kEyeX, kEyeY - 0.005f, 0.018f)));
    }
    Brows(p, -20);
    p.push_back(Mesh("Mouth", OnFace(Ellipsoid(V(0.04f, 0.05f, 0.02f), kLips), 0, kMouthY, 0)));
    faces.push_back({"scared", p});

    p = json::array();
    OpenEyes(p);
    Brows(p, 24);
    p.push_back(Mesh("Mouth", Mouth(0.045f, 0.01f, 80, true)));
    faces.push_back({"angry", p});

    p = json::array();
    for (int side : {-1, 1})
        for (int stroke : {-1, 1})
            p.push_back(Mesh(
                std::string(side < 0 ? "EyeL" : "EyeR") + (stroke < 0 ? "a" : "b"),
                OnFace(Bar(0.07f, 0.014f, kInk), side * kEyeX, kEyeY, 0.004f, 45.0f * stroke)));
    p.push_back(Mesh("Mouth", OnFace(Bar(0.06f, 0.012f, kLips), 0, kMouthY + 0.01f, 0.002f)));
    faces.push_back({"dead", p});

    // Parts for figures whose eyes stay while the mouth changes.
    p = json::array();
    OpenEyes(p);
    faces.push_back({"eyes", p});
    p = json::array();
    p.push_back(Mesh("Mouth", Mouth(0.05f, 0.02f, 150, false)));
    Blush(p);
    faces.push_back({"laugh", p});
    p = json::array();
    for (int side : {-1, 1})
        p.push_back(Mesh(side < 0 ? "TearL" : "TearR",
                         OnFace(Ellipsoid(V(0.026f, 0.05f, 0.02f), kTear), side * (kEyeX + 0.01f),
                                kEyeY - 0.06f, 0.006f)));
    p.push_back(Mesh("Mouth", Mouth(0.04f, 0.01f, 120, true)));
    faces.push_back({"sob", p});
    return faces;
}

// What heads wear beside a face: a prefab each, its one mesh at the root, so that a level
// colours it with {"components": [{"type": "MeshFilter", "color": [...]}]}.
std::vector<Face> Wear() {
    std::vector<Face> wear;
    Look hair = Ellipsoid(V(0.405f, 0.33f, 0.39f), V(0.3f, 0.2f, 0.12f));
    hair.position = V(0, 0.19f, -0.045f);
    wear.push_back({"short", Mesh("Hair", hair)});
    // A fringe of hair round the back of a bald head, at the ears.
    Look ring = ArcLook(0.178f, 0.042f, 230, V(0.92f, 0.92f, 0.9f));
    ring.position = V(0, 0.165f, -0.012f);
    ring.rotation = V(90, 0, 0);
    wear.push_back({"fringe", Mesh("Hair", ring)});
    wear.push_back(
        {"moustache", Mesh("Hair", OnFace(ArcLook(0.036f, 0.014f, 140, V(0.92f, 0.92f, 0.9f)), 0,
                                          kMouthY + 0.035f, 0.006f, 180, -0.036f))});
    return wear;
}

// Round glasses: a rim before each eye and a bridge between.
json Glasses() {
    json parts = json::array();
    const json rim = V(0.16f, 0.14f, 0.16f);
    for (int side : {-1, 1})
        parts.push_back(
            Mesh(side < 0 ? "RimL" : "RimR",
                 OnFace(ArcLook(0.04f, 0.006f, 359, rim), side * kEyeX, kEyeY, 0.024f, 0, -0.04f)));
    parts.push_back(Mesh("Bridge", OnFace(Bar(0.07f, 0.008f, rim), 0, kEyeY + 0.01f, 0.026f)));
    return parts;
}

// A car, 1.8 m wide and 4 m long, its wheels on the ground: a rounded body and cabin in the
// car's colour (a level gives it by overriding "Body" and "Cabin"), windows round the cabin,
// wheels with hubs, lights at both ends.
json Car() {
    const json paint = V(0.85f, 0.16f, 0.14f), glass = V(0.55f, 0.76f, 0.92f);
    const json rubber = V(0.12f, 0.12f, 0.14f), chrome = V(0.78f, 0.8f, 0.84f);
    json parts = json::array();
    auto box = [&](const std::string& name, json size, float round, json at, json color) {
        Look l = RoundedBox(size, round, at);
        l.color = color;
        parts.push_back(Mesh(name, l));
    };
    box("Body", V(1.8f, 0.64f, 4.0f), 0.24f, V(0, 0.6f, 0), paint);
    box("Cabin", V(1.52f, 0.6f, 2.0f), 0.26f, V(0, 1.12f, -0.22f), paint);
    box("Windows", V(1.56f, 0.32f, 1.86f), 0.14f, V(0, 1.14f, -0.22f), glass);
    box("BumperFront", V(1.7f, 0.2f, 0.22f), 0.09f, V(0, 0.4f, 1.98f), chrome);
    box("BumperBack", V(1.7f, 0.2f, 0.22f), 0.09f, V(0, 0.4f, -1.98f), chrome);
    for (int side : {-1, 1})
        for (int end : {-1, 1}) {
            Look tyre{"cylinder"};
            tyre.position = V(0.84f * side, 0.34f, 1.3f * end);
            tyre.rotation = V(0, 0, 90);
            tyre.scale = V(0.68f, 0.13f, 0.68f);
            tyre.color = rubber;
            parts.push_back(
                Mesh(std::string("Wheel") + (end > 0 ? "F" : "B") + (side < 0 ? "L" : "R"), tyre));
            Look hub = tyre;
            hub.position = V(0.9f * side, 0.34f, 1.3f * end);
            hub.scale = V(0.34f, 0.1f, 0.34f);
            hub.color = chrome;
            parts.push_back(
                Mesh(std::string("Hub") + (end > 0 ? "F" : "B") + (side < 0 ? "L" : "R"), hub));
        }
    for (int side : {-1, 1}) {
        const std::string s = side < 0 ? "L" : "R";
        Look head = Ellipsoid(V(0.34f, 0.22f, 0.12f), V(1, 0.96f, 0.72f));
        head.position = V(0.58f * side, 0.68f, 1.99f);
        parts.push_back(Mesh("Headlight" + s, head));
        Look tail = Ellipsoid(V(0.3f, 0.16f, 0.1f), V(0.95f, 0.15f, 0.12f));
        tail.position = V(0.62f * side, 0.7f, -1.99f);
        parts.push_back(Mesh("Taillight" + s, tail));
    }
    return {{"name", "Car"}, {"children", parts}};
}

// The tree of one figure: `withBodies` adds the ragdoll's components. The head wears the
// neutral face, named "Face", in both.
json Tree(const std::string& root, bool withBodies) {
    json top = {{"name", root}, {"children", json::array()}};
    for (const Bone& bone : Bones()) {
        json* parent = &top;
        std::string rest = bone.path;
        for (auto slash = rest.find('/'); slash != std::string::npos; slash = rest.find('/')) {
            const std::string name = rest.substr(0, slash);
            rest = rest.substr(slash + 1);
            for (auto& child : (*parent)["children"])
                if (child["name"] == name) parent = &child;
        }
        json node = {{"name", rest}, {"position", bone.position}};
        if (withBodies && !bone.ragdoll.empty()) node["components"] = bone.ragdoll;
        node["children"] = {Mesh("Shape", bone.shape)};
        if (rest == "Head")
            node["children"].push_back({{"name", "Face"}, {"prefab", "characters/faces/neutral"}});
        (*parent)["children"].push_back(node);
    }
    return top;
}

// Floats keep four decimals in the file: 0.05, not 0.05000000074505806.
void Round(json& node) {
    if (node.is_number_float()) {
        node = std::round(node.get<double>() * 1e4) / 1e4;
    } else if (node.is_structured()) {
        for (auto& child : node) Round(child);
    }
}

bool Write(const std::filesystem::path& path, json tree) {
    Round(tree);
    std::ofstream out(path);
    out << tree.dump(2) << "\n";
    if (!out) std::cerr << "make_figures: cannot write " << path << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_figures CHARACTERS_DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    json clips = json::array();
    for (const char* clip :
         {"Idle", "Walk", "Run", "Celebrate", "Cry", "Cast", "Fall", "Horror01", "Horror02",
          "Horror03", "Horror04", "Extra01", "Extra02", "Extra03", "Extra04"})
        clips.push_back(Asset(std::string("anim/") + clip));
    json figure = Tree("Figure", false);
    json animator = {{"type", "Animator"}, {"clips", clips}, {"defaultState", "Idle"}};
    figure = {{"name", "Figure"}, {"components", {animator}}, {"children", figure["children"]}};
    bool ok = Write(dir / "humanoid.json", figure) &&
              Write(dir / "humanoid_ragdoll.json", Tree("Ragdoll", true));
    std::filesystem::create_directories(dir / "faces");
    for (const Face& face : Faces())
        ok = ok && Write(dir / "faces" / (face.file + ".json"),
                         {{"name", "Face"}, {"children", face.parts}});
    std::filesystem::create_directories(dir / "wear");
    for (const Face& wear : Wear())
        ok = ok && Write(dir / "wear" / (wear.file + ".json"), wear.parts);
    ok = ok && Write(dir / "wear" / "glasses.json", {{"name", "Glasses"}, {"children", Glasses()}});
    std::filesystem::create_directories(dir / ".." / "vehicles");
    ok = ok && Write(dir / ".." / "vehicles" / "car.json", Car());
    return ok ? 0 : 1;
}
