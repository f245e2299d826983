// Values a component can check at load are refused before the first frame, by a run and by the
// content check alike, with the file, the object and the field named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/CaseName.h"
#include "support/TempDir.h"
#include "support/WholeRun.h"

namespace {
struct BadValue {
    const char* what;
    // Raw JSON pasted into the components array, so a row may list several components separated by
    // commas.
    const char* components;  // of the object "Thing/Part"
    const char* field;       // as the message names it
};

class ContentCheckRefuses : public ::testing::TestWithParam<BadValue> {};
}  // namespace

TEST_P(ContentCheckRefuses, TheValueNamingFileObjectAndField) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("content"));
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program reads it.
    std::ofstream(dir.File("content/thing.json"))
        << R"({"name": "Thing", "children": [{"name": "Part", "components": [)"
        << GetParam().components << "]}]}";
    // 2>&1 joins the error stream to the captured output, so the message is found whichever stream
    // carries it.
    WholeRun::Result run =
        WholeRun::Shell(std::string(SPEEDGAME_BINARY) + " --check-content --content " +
                        dir.File("content") + " 2>&1");
    EXPECT_EQ(run.status, 3) << run.output;
    // The object is named by its path from the root. The quote closing the field keeps a longer
    // name that merely starts the same from matching.
    const std::string expected =
        "thing.json: object 'Thing/Part': field '" + std::string(GetParam().field) + "'";
    EXPECT_NE(run.output.find(expected), std::string::npos) << run.output;
}

// The joint rows place a plain Rigidbody first, so the message must pick out the second component.
// Crossed limits, 30 above -30, are reported at lowLimit although both fields take part.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentCheckRefuses,
    ::testing::Values(
        BadValue{"sphere radius zero", R"({"type": "SphereCollider", "radius": 0})",
                 "SphereCollider.radius"},
        BadValue{"box with a flat side", R"({"type": "BoxCollider", "size": [1, 0, 1]})",
                 "BoxCollider.size"},
        BadValue{"capsule of negative height",
                 R"({"type": "CapsuleCollider", "radius": 0.5, "height": -1})",
                 "CapsuleCollider.height"},
        BadValue{"negative mass", R"({"type": "Rigidbody", "mass": -1})", "Rigidbody.mass"},
        BadValue{
            "hinge limits crossed",
            R"({"type": "Rigidbody"}, {"type": "HingeJoint", "lowLimit": 30, "highLimit": -30})",
            "HingeJoint.lowLimit"},
        BadValue{"cone swing beyond half a turn",
                 R"({"type": "Rigidbody"}, {"type": "ConeTwistJoint", "swingLimit1": 200})",
                 "ConeTwistJoint.swingLimit1"},
        BadValue{"trail of no length",
                 R"({"type": "TrajectoryTrail", "distance": 0, "endPoint0": {"ref": "."},
                     "endPoint1": {"ref": "."}})",
                 "TrajectoryTrail.distance"}),
    CaseName());
