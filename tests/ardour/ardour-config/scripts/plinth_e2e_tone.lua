ardour {
	["type"]    = "dsp",
	name        = "PLINTH E2E Tone",
	category    = "Utility",
	license     = "MIT",
	author      = "PLINTH",
	description = [[1 kHz sine at -6 dBFS whose phase is locked to the timeline position, so that every render of the same range is identical.]]
}
function dsp_ioconfig () return { { audio_in = -1, audio_out = -1 } } end
local w = 0
function dsp_init (rate) w = 2 * math.pi * 1000 / rate end
function dsp_run (ins, outs, n_samples)
	local pos = Session:transport_sample ()
	local rolling = Session:transport_rolling ()
	for c = 1, #outs do
		local a = outs[c]:array ()
		if rolling then
			for i = 1, n_samples do a[i] = 0.5 * math.sin (w * (pos + i - 1)) end
		else
			for i = 1, n_samples do a[i] = 0 end
		end
	end
end
