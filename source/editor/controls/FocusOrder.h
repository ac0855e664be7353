#pragma once

namespace quill::focus
{

// The places of the face's Tab order, first to last: the header, the display and its controls, the control
// panel, the history buttons. The face gives them out by walking its list of controls in this order; the
// controls that take their place themselves when built (the preset box, the timing labels, the invert
// button, the curve's handles and node, the overview strip) read it here.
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
