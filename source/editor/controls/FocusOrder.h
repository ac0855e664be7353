#pragma once

namespace quill::focus
{

// The places of the face's Tab order, first to last: the header, the display and its controls, the control
// panel, the history buttons. Each panel gives its own controls their places (a dial that stands in for a
// curve handle shares the handle's place); the timing labels and the invert button take theirs when built.
enum Place : int
{
    presetBox = 1,
    slotA,
    slotB,
    copySlot,
    zoom,
    syncMode,
    kickMode,
    addNode,
    holdTiming,
    fullVolumeTiming,
    invert,
    holdHandle,
    returnHandle,
    recoveryNode,
    reference,
    firstSpan, // the three span buttons, shortest first
    freeze = firstSpan + 3,
    nextHitCapture,
    copyReport,
    previousHit,
    nextHit,
    findHit,
    scopeOverview,
    syncWaveform,
    depth,
    syncDivision,
    syncSnap,
    syncOffset,
    threshold,
    returnTime,
    firstShape, // Tight, Smooth, Long
    customShape = firstShape + 3,
    undo,
    redo
};

// The About panel's own order, counted within the panel.
enum AboutPlace : int
{
    aboutText = 1,
    aboutCopy,
    aboutGuide,
    aboutClose
};

} // namespace quill::focus
