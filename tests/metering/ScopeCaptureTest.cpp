/*
 * Tests the capture of the next hit on the scope and the freeze that ends it, from the rule for
 * its length up to the editor's scope model. Arming takes a capture from Idle to Waiting and a hit
 * to Capturing; it then ends in Idle with a frozen window, or in Missed if the frames it needed
 * are gone. Time is counted in frames of 1/120 s, and index 239 of the 240-frame window is the
 * newest. The order of writes and polls matters, because a capture remembers the last frame it has
 * examined.
 */
#include "metering/FreezeSnapshot.h"
#include "metering/KickScopeModel.h"
#include "metering/NextHitCapture.h"
#include "metering/ScopeHistory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace quill
{
namespace
{

// A 48 kHz scope history that writes whole frames, some with a hit.
struct Frames
{
    // At 48 kHz a frame is 400 samples, which is what write() produces for each frame.
    Frames()
    {
        scope.setFrameThreshold(48000);
        scope.resetScopeHistory();
    }

    // A negative hit value means no hit, while 0 is a real hit with the Follow target. The hit
    // falls on the first sample of the first frame, so write(10, 0.0f) makes one hit followed by
    // nine quiet frames.
    void write(int count, float hitValue = -1.0f)
    {
        for (int f = 0; f < count; ++f)
            for (int i = 0; i < 400; ++i)
            {
                const bool hit = hitValue >= 0.0f && f == 0 && i == 0;
                scope.writeScopeSample(hit ? 0.9f : 0.01f, 1.0f, hit, false, hit ? hitValue : 0.0f, false, 0,
                                       0, 0, 0, 0, 0);
            }
    }

    ScopeHistory scope;
};

TEST(NextHitCapture, CaptureLengthFollowsTheTarget)
{
    // The length is the target plus 0.1 s, at least 0.4 s and at most 1.8 s, at 120 frames a
    // second: 0.35 gives 0.45 s or 54 frames. Partial is set only when the limit cuts something
    // off, so 1.7 is still complete. Negative, NaN and infinite targets get the shortest length,
    // but a huge finite one is cut like any long target.
    const struct
    {
        float hitValue;
        int frames;
        bool partial;
    } cases[] = {
        {0.0f, 48, false},  // Follow: 400 ms
        {0.3f, 48, false},  // 0.4 s
        {0.35f, 54, false}, // 0.45 s
        {1.0f, 132, false}, // 1.1 s is 131.99988 frames after the allowance
        {1.7f, 216, false}, // exactly 1.8 s
        {2.0f, 216, true},  // cut at 1.8 s
        {-1.0f, 48, false},
        {std::numeric_limits<float>::quiet_NaN(), 48, false},
        {std::numeric_limits<float>::infinity(), 48, false},
        {1.0e30f, 216, true},
    };
    for (const auto& c : cases)
    {
        const auto length = NextHitCapture::captureLengthFor(c.hitValue);
        EXPECT_EQ(length.framesAfterHit, c.frames) << c.hitValue;
        EXPECT_EQ(length.partial, c.partial) << c.hitValue;
    }
}

TEST(NextHitCapture, ArmingCancellingAndWaitIndicator)
{
    NextHitCapture capture;
    EXPECT_EQ(capture.state(), NextHitCapture::State::Idle);
    capture.toggle(500, 1000.0);
    EXPECT_EQ(capture.state(), NextHitCapture::State::Waiting);
    // Frames up to the one given at arming count as examined, so an older hit cannot trigger the
    // capture.
    EXPECT_EQ(capture.getLastExaminedSeq(), 500u);
    // Until a hit brings its own target, the shortest length applies.
    EXPECT_EQ(capture.getFramesAfterHit(), 48);

    // The indicator has 18 steps in 1500 ms, about 83.3 ms each: 80 ms after arming is still step
    // 0, 84 ms is step 1, and 1500 ms wraps back to 0. A time before arming also gives step 0.
    const struct
    {
        double now;
        bool changed;
        int step;
    } ticks[] = {{1000.0, false, 0}, {1080.0, false, 0}, {1084.0, true, 1},
                 {2490.0, true, 17}, {2500.0, true, 0},  {900.0, false, 0}};
    for (const auto& t : ticks)
    {
        EXPECT_EQ(capture.advanceWaitIndicator(t.now), t.changed) << t.now;
        EXPECT_EQ(capture.getWaitStep(), t.step) << t.now;
    }

    // A second toggle while waiting cancels the capture.
    capture.toggle(600, 3000.0);
    EXPECT_EQ(capture.state(), NextHitCapture::State::Idle);
}

TEST(NextHitCapture, FallingMoreThanAWindowBehindMissesTheCapture)
{
    Frames frames;
    auto window = std::make_unique<ScopeWindow>();
    NextHitCapture capture;
    capture.toggle(frames.scope.latestFrameSeq(), 0.0);
    // The window holds 240 frames, so the first of 241 new ones is already out of view. It might
    // have held a hit, and that alone is enough to count the capture as missed.
    frames.write(241);
    const auto end = frames.scope.readScopeFrames(*window, 0, false);
    EXPECT_FALSE(capture.examine(*window, end));
    EXPECT_EQ(capture.state(), NextHitCapture::State::Missed);

    // Arming again clears the miss.
    capture.toggle(end, 0.0);
    EXPECT_EQ(capture.state(), NextHitCapture::State::Waiting);
}

TEST(NextHitCapture, ExactlyAWindowOfNewFramesIsStillExamined)
{
    Frames frames;
    auto window = std::make_unique<ScopeWindow>();
    NextHitCapture capture;
    capture.toggle(frames.scope.latestFrameSeq(), 0.0);
    const auto armedAt = frames.scope.latestFrameSeq();
    frames.write(1, 0.3f); // the hit is the first new frame
    frames.write(239);
    const auto end = frames.scope.readScopeFrames(*window, 0, false);
    // The hit sits in slot 0 of the window. Its target of 0.3 needs 48 frames after it and 239 are
    // there, so one call both finds the hit and completes the capture.
    EXPECT_TRUE(capture.examine(*window, end));
    EXPECT_EQ(capture.getHitSeq(), armedAt + 1);
}

// The whole capture through the editor's scope model
// ---------------------------------------------------------

struct KickScopeTest : ::testing::Test
{
    Frames frames;
    KickScopeModel model;
    FreezeSettings live{-24.0f, -30.0f, 100.0f, true, false};
    // pollScope can change the span when a capture freezes, so it is a variable and not a
    // constant.
    int spanMs = 2000;

    KickScopeModel::Update tick(double now = 0.0) { return model.pollScope(frames.scope, live, spanMs, now); }
};

TEST_F(KickScopeTest, LivePollingFollowsTheNewestFrame)
{
    EXPECT_TRUE(tick().windowChanged); // a reset history is still news
    EXPECT_FALSE(tick().windowChanged);
    frames.write(3);
    EXPECT_TRUE(tick().windowChanged);
    EXPECT_EQ(model.windowEndSeq(), frames.scope.latestFrameSeq());
    EXPECT_TRUE(model.window()[239].valid);
    // Only three frames exist since the reset, in slots 237 to 239.
    EXPECT_FALSE(model.window()[236].valid);
}

TEST_F(KickScopeTest, ACapturedHitFreezesWithItsLengthAfterIt)
{
    const struct
    {
        float hitValue;
        int framesAfter;
        bool partial;
        int span;
        int spanAfter;
    } cases[] = {
        {0.0f, 48, false, 2000, 2000},
        {0.3f, 48, false, 1000, 1000},
        {1.0f, 132, false, 1000, 2000},
        {2.0f, 216, true, 500, 2000},
    };
    for (const auto& c : cases)
    {
        Frames f;
        KickScopeModel m;
        // A copy, because the poll that freezes may widen it.
        int span = c.span;
        m.pollScope(f.scope, live, span, 0.0);
        ASSERT_TRUE(m.toggleNextHitCapture(f.scope, 0.0));
        f.write(10);
        m.pollScope(f.scope, live, span, 10.0);
        f.write(1, c.hitValue);
        const auto hitSeq = f.scope.latestFrameSeq();
        f.write(1, c.hitValue); // a later hit does not extend the capture
        m.pollScope(f.scope, live, span, 20.0);
        EXPECT_EQ(m.capture().state(), NextHitCapture::State::Capturing) << c.hitValue;
        EXPECT_EQ(m.capture().getHitSeq(), hitSeq);

        // One frame after the hit is already written, so this leaves the capture one frame short:
        // for 48 that is 1 + 46 = 47. The next single frame completes it.
        f.write(c.framesAfter - 2);
        EXPECT_FALSE(m.pollScope(f.scope, live, span, 30.0).froze) << c.hitValue;
        f.write(1);
        const auto update = m.pollScope(f.scope, live, span, 40.0);
        ASSERT_TRUE(update.froze) << c.hitValue;

        const FreezeSnapshot& snap = m.freezeSnapshot();
        EXPECT_TRUE(snap.isFrozen());
        EXPECT_EQ(snap.isPartialCapture(), c.partial) << c.hitValue;
        EXPECT_EQ(m.capture().state(), NextHitCapture::State::Idle);
        // The window ends exactly the capture length after the hit, which puts the hit in slot 239
        // - 48 = 191 for the shortest capture. The later hit is kept too, but the captured one is
        // selected.
        EXPECT_EQ(m.windowEndSeq(), hitSeq + static_cast<std::uint64_t>(c.framesAfter));
        ASSERT_EQ(snap.retainedHitCount(), 2);
        EXPECT_EQ(snap.retainedHit(0), 239 - c.framesAfter);
        EXPECT_EQ(snap.getSelectedHit(), 0);
        // The span grows only when the time after the hit does not fit: 132 frames are 1100 ms and
        // need more than 1000, while 48 frames are 400 ms and leave it alone.
        EXPECT_EQ(span, c.spanAfter) << c.hitValue;
        EXPECT_EQ(update.spanChanged, c.span != c.spanAfter);
        // Ten quiet frames, the hit itself and the frames after it.
        EXPECT_EQ(snap.getValidFrameCount(), 11 + c.framesAfter);

        // Frozen: new frames do not move the window.
        f.write(5);
        EXPECT_FALSE(m.pollScope(f.scope, live, span, 50.0).windowChanged);
        // A frozen scope refuses to arm a new capture.
        EXPECT_FALSE(m.toggleNextHitCapture(f.scope, 50.0));
    }
}

TEST_F(KickScopeTest, AHitThatLeftTheRingEndsAsMissedAndStaysLive)
{
    tick();
    model.toggleNextHitCapture(frames.scope, 0.0);
    frames.write(1, 0.0f);
    tick();
    ASSERT_EQ(model.capture().state(), NextHitCapture::State::Capturing);

    // The editor stalls while the ring moves on past the hit.
    frames.write(400);
    // The capture had long enough after the hit, but the hit itself is no longer in the window. It
    // ends as missed instead of freezing a view without its hit.
    const auto update = tick();
    EXPECT_FALSE(update.froze);
    EXPECT_EQ(model.capture().state(), NextHitCapture::State::Missed);
    EXPECT_FALSE(model.freezeSnapshot().isFrozen());
    frames.write(1);
    EXPECT_TRUE(tick().windowChanged);
}

TEST_F(KickScopeTest, FreezeWhileWaitingFreezesAtOnceAndCancels)
{
    tick();
    model.toggleNextHitCapture(frames.scope, 0.0);
    frames.write(20);
    frames.write(1, 0.0f);
    frames.write(20);
    // None of these 41 frames has been polled yet, so the freeze has to read the newest window
    // itself.
    const auto update = model.freezeScope(true, false, frames.scope, live, spanMs);
    EXPECT_TRUE(update.froze);
    EXPECT_EQ(model.capture().state(), NextHitCapture::State::Idle);
    EXPECT_EQ(model.windowEndSeq(), frames.scope.latestFrameSeq());
    EXPECT_EQ(model.freezeSnapshot().retainedHitCount(), 1);
    EXPECT_EQ(model.freezeSnapshot().retainedHit(0), 239 - 20);
    // The hit is in the window but was not captured: a freeze by hand selects none.
    EXPECT_EQ(model.freezeSnapshot().getSelectedHit(), FreezeSnapshot::noHit);
    EXPECT_FALSE(model.freezeSnapshot().isPartialCapture());

    // Resuming reads the newest window again.
    frames.write(3);
    model.freezeScope(false, false, frames.scope, live, spanMs);
    EXPECT_FALSE(model.freezeSnapshot().isFrozen());
    EXPECT_EQ(model.freezeSnapshot().retainedHitCount(), 0);
    EXPECT_EQ(model.windowEndSeq(), frames.scope.latestFrameSeq());
}

TEST_F(KickScopeTest, ModeChangeReturnsToAnEmptyLiveScope)
{
    frames.write(10, 0.0f);
    model.freezeScope(true, false, frames.scope, live, spanMs);
    model.modeChanged();
    EXPECT_FALSE(model.freezeSnapshot().isFrozen());
    // The end goes to 0, not to the newest frame, so nothing written in the old mode stays on
    // show.
    EXPECT_EQ(model.windowEndSeq(), 0u);
    EXPECT_FALSE(model.window()[239].valid);
    EXPECT_EQ(model.capture().state(), NextHitCapture::State::Idle);
}

TEST_F(KickScopeTest, HitSelection)
{
    frames.write(1, 0.0f);
    frames.write(10);
    frames.write(1, 0.0f);
    model.freezeScope(true, false, frames.scope, live, spanMs);
    const FreezeSnapshot& snap = model.freezeSnapshot();
    ASSERT_EQ(snap.retainedHitCount(), 2);
    // With two hits kept, 0 and 1 are valid. A refused index leaves the selection as it was, and
    // noHit is accepted as the way to clear it.
    EXPECT_TRUE(model.selectHit(1));
    EXPECT_EQ(snap.getSelectedHit(), 1);
    EXPECT_FALSE(model.selectHit(2));
    EXPECT_FALSE(model.selectHit(-2));
    EXPECT_EQ(snap.getSelectedHit(), 1);
    EXPECT_TRUE(model.selectHit(FreezeSnapshot::noHit));
}

TEST(FreezeSnapshot, SameSettingMeansEqualToWithinAFloatStep)
{
    const float eps = std::numeric_limits<float>::epsilon();
    // The tolerance grows with the values: one float step at 24 is the same, twice epsilon at 100
    // is not. Next to 0 the limit is the smallest normal float, about 1.2e-38, so 1e-39 passes and
    // 1e-37 fails. NaN never matches.
    const struct
    {
        float a, b;
        bool same;
    } cases[] = {
        {-24.0f, -24.0f, true},
        {-24.0f, std::nextafter(-24.0f, 0.0f), true},
        {100.0f, 100.0f * (1.0f + 2.0f * eps), false},
        {0.0f, 0.0f, true},
        {0.0f, 1.0e-39f, true}, // below the smallest normal float
        {0.0f, 1.0e-37f, false},
        {-30.0f, -30.1f, false},
        {1.0f, std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FreezeSnapshot::isSameSetting(c.a, c.b), c.same) << c.a << " vs " << c.b;
}

TEST(FreezeSnapshot, ComparesTheSettingsAtFreezeWithTheLiveOnes)
{
    auto window = std::make_unique<ScopeWindow>();
    FreezeSnapshot snap;
    const FreezeSettings atFreeze{-24.0f, -30.0f, 100.0f, true, false};
    snap.apply(true, false, *window, 500, atFreeze, false, 0);
    EXPECT_FALSE(snap.compareWith(atFreeze).any());

    // Only two fields differ from the frozen settings, so the other three flags must stay false.
    FreezeSettings live = atFreeze;
    live.recoveryMs = 120.0f;
    live.hostBypassed = true;
    const auto changes = snap.compareWith(live);
    EXPECT_FALSE(changes.depth);
    EXPECT_FALSE(changes.threshold);
    EXPECT_TRUE(changes.recovery);
    EXPECT_FALSE(changes.keyBus);
    EXPECT_TRUE(changes.bypass);
}

} // namespace
} // namespace quill
