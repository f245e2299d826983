// Content names a component type by the name it was registered under: one name, one type.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/content/ComponentRegistry.h"

namespace {
// The two types differ in nothing but their identity, so a clash between them can only come from
// the type itself.
struct FireGirl : platform::Component {};
struct BanditGirl : platform::Component {};
}  // namespace

TEST(ComponentRegistry, RegisteringATypeAgainUnderItsNameChangesNothing) {
    platform::ComponentRegistry registry;
    registry.Add<FireGirl>("Girl");
    registry.Add<FireGirl>("Girl");  // every run registers its types again
    EXPECT_NE(dynamic_cast<FireGirl*>(registry.Create("Girl").get()), nullptr);
    EXPECT_EQ(registry.NameOf(typeid(FireGirl)), "Girl");
}

TEST(ComponentRegistry, ANameTakenByAnotherTypeIsRefusedNamingBothRegistrations) {
    platform::ComponentRegistry registry;
    // The expected line numbers are counted from here, so the first Add must stay on the very next
    // line and the second exactly two lines below `second`. Even a comment put in between breaks
    // the test.
    const int first = __LINE__ + 1;
    registry.Add<FireGirl>("Girl");
    const int second = __LINE__ + 2;
    try {
        registry.Add<BanditGirl>("Girl");
        FAIL() << "a second type took the name";
    } catch (const std::logic_error& e) {
        const std::string message = e.what();
        // Only the end of the path is compared, as the directory in front depends on how the build
        // names its sources.
        const std::string file = "ComponentRegistryTest.cpp:";
        EXPECT_NE(message.find("'Girl' is registered twice"), std::string::npos) << message;
        EXPECT_NE(message.find("FireGirl at "), std::string::npos) << message;
        EXPECT_NE(message.find("BanditGirl at "), std::string::npos) << message;
        EXPECT_NE(message.find(file + std::to_string(first)), std::string::npos) << message;
        EXPECT_NE(message.find(file + std::to_string(second)), std::string::npos) << message;
    }
    // The cast would give null for a BanditGirl, so this shows that the refused Add did not
    // replace the first type.
    EXPECT_NE(dynamic_cast<FireGirl*>(registry.Create("Girl").get()), nullptr)
        << "the first registration stands";
}
