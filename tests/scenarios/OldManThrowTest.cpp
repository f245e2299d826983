// How a car throws the old man, played through the program: every way a car can meet him (the
// press timings below give the distinct hits) throws him a little and drops him back on the
// street soon enough for the loss panel to open over him lying there.
#include <gtest/gtest.h>

#include "support/CaseName.h"
#include "support/TempDir.h"
#include "support/Trace.h"
#include "support/WholeRun.h"

namespace {
struct Hit {
    std::string what;
    std::string presses;  // script lines after the tap that starts the level
    std::string car;      // the car that hits him
};

void PrintTo(const Hit& hit, std::ostream* os) { *os << hit.what; }

class OldManThrow : public ::testing::TestWithParam<Hit> {};
}  // namespace

TEST_P(OldManThrow, HeIsThrownLowAndLandsOnTheStreetBeforeThePanelOpens) {
    const Hit& c = GetParam();
    TempDir dir;
    WholeRun::Result run =
        WholeRun{.scriptText = "0.5 tap\n" + c.presses, .seconds = 16, .seed = 11}.Play(dir);
    ASSERT_EQ(run.status, 0) << run.output;

    const auto end = Find(run.trace, "endgame");
    ASSERT_FALSE(end.is_null());
    ASSERT_EQ(end["victory"], false);
    const auto hit = Find(run.trace, "act", {{"agent", "OldMan"}, {"what", "hit"}});
    ASSERT_FALSE(hit.is_null());
    EXPECT_EQ(hit["by"], c.car);
    EXPECT_EQ(hit["frame"], end["frame"]);

    const auto landed = Find(run.trace, "act", {{"agent", "OldMan"}, {"what", "landed"}});
    ASSERT_FALSE(landed.is_null()) << "he never came down on the street";
    const double lift = landed["lift"].get<double>();
    EXPECT_GT(lift, 0.5) << "a car hit lifts him";
    EXPECT_LT(lift, 5.0) << "out of the view's reach";
    const double airborne = TimeOf(landed) - TimeOf(hit);
    EXPECT_GE(airborne, 1.0) << "a tumble, not a drop";
    EXPECT_LE(airborne, 2.5) << "still in the air when the view should show him lying";
    const auto open = Find(run.trace, "popup", {{"name", "PopupLoss"}, {"op", "open"}});
    ASSERT_FALSE(open.is_null());
    EXPECT_LT(TimeOf(landed), TimeOf(open));
}

INSTANTIATE_TEST_SUITE_P(
    Hits, OldManThrow,
    ::testing::Values(Hit{"front on", "", "CarA1"},
                      Hit{"front near his side", "3.45 down @SlowDownButton\n4.25 up\n", "CarA1"},
                      Hit{"front corner", "3.45 down @SlowDownButton\n4.95 up\n", "CarA1"},
                      Hit{"front far corner", "3.45 down @SpeedUpButton\n4.35 up\n", "CarA1"},
                      Hit{"side", "3.45 down @SlowDownButton\n5.45 up\n", "CarA1"},
                      Hit{"rear corner", "3.45 down @SlowDownButton\n5.75 up\n", "CarA1"},
                      Hit{"far lane", "3.45 down @SpeedUpButton\n4.55 up\n", "CarB1"},
                      Hit{"next car in the near lane", "3.85 down @SlowDownButton\n", "CarA2"}),
    CaseName());
