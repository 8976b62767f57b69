/*
 * Checks a registry that gives each component type one slot per world: who may claim it, when it
 * empties, and what a failed lookup logs. Probes are made in the current world and claimed through
 * a registry; Find then asks that registry, while the static Live and Need go by whichever world
 * is current.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ServiceRegistry.h"
#include "engine/World.h"
#include "engine/core/LifecycleRecorder.h"
#include "engine/core/Probe.h"
#include "support/TestSupport.h"

using coretest::LifecycleRecorder;
using coretest::Probe;
using eng::GameObject;
using eng::ServiceRegistry;
using eng::World;

namespace {

// Needs a current world, as Create puts the object there.
Probe* MakeProbe(const char* name) {
    return GameObject::Create(name)->AddComponent<Probe>();
}

TEST(ServiceRegistryTest, TheFirstClaimHoldsTheSlotUntilItIsReleasedOrDestroyed) {
    testsupport::WorldFixture w;
    ServiceRegistry& services = w.world.Services();
    Probe* first = MakeProbe("First");
    Probe* second = MakeProbe("Second");
    EXPECT_EQ(services.Find<Probe>(), nullptr);
    EXPECT_TRUE(services.Claim(first));
    EXPECT_TRUE(services.Claim(first)) << "claiming again keeps the slot";
    EXPECT_FALSE(services.Claim(second));
    EXPECT_EQ(ServiceRegistry::Live<Probe>(), first);

    services.Release(second);  // not the holder: nothing changes
    EXPECT_EQ(services.Find<Probe>(), first);
    services.Release(first);
    EXPECT_EQ(services.Find<Probe>(), nullptr);
    EXPECT_TRUE(services.Claim(second));

    eng::Destroy(second->gameObject());  // gone without releasing: the slot reads empty at once
    EXPECT_EQ(services.Find<Probe>(), nullptr);
    // The first probe gave up its claim earlier but is still alive, so it may take the slot back.
    EXPECT_TRUE(services.Claim(first));
}

TEST(ServiceRegistryTest, SlotsAreKeptPerTypeAndPerWorld) {
    World a, b;
    Probe* probeA = nullptr;
    {
        World::Scope scope(a);
        probeA = MakeProbe("A");
        EXPECT_TRUE(a.Services().Claim(probeA));
        auto* recorder = GameObject::Create("Recorder")->AddComponent<LifecycleRecorder>();
        EXPECT_TRUE(a.Services().Claim(recorder)) << "another type has a slot of its own";
        EXPECT_EQ(ServiceRegistry::Live<LifecycleRecorder>(), recorder);
    }
    // With the scope on a ended, Live must not see probeA, although it is alive and still holds
    // a's slot.
    World::Scope scope(b);
    EXPECT_EQ(ServiceRegistry::Live<Probe>(), nullptr) << "world b has no probe service";
    Probe* probeB = MakeProbe("B");
    EXPECT_TRUE(b.Services().Claim(probeB));
    EXPECT_EQ(ServiceRegistry::Live<Probe>(), probeB);
    EXPECT_EQ(a.Services().Find<Probe>(), probeA);
}

TEST(ServiceRegistryTest, NeedNamesTheOperationAndWhatIsMissingInOneLine) {
    eng::LogCapture log;
    eng::Log::SetStderrEnabled(false);
    // No world exists yet, which gives the first of the two messages; the call inside the scope
    // below gives the second.
    EXPECT_EQ(ServiceRegistry::Need<Probe>("Probe.Bump"), nullptr);
    {
        World world;
        World::Scope scope(world);
        EXPECT_EQ(ServiceRegistry::Need<Probe>("Probe.Bump"), nullptr);
        EXPECT_EQ(ServiceRegistry::Live<Probe>(), nullptr);  // quiet
    }
    eng::Log::SetStderrEnabled(true);
    // Two lines also prove that Live logged nothing. Asserted, because the lines are indexed next.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].level, eng::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "Probe.Bump: no world is current, so there is no Probe");
    EXPECT_EQ(log.Lines()[1].text, "Probe.Bump: no live Probe in the current world");
}

}  // namespace
