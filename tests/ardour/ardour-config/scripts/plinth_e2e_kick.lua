ardour {
	["type"]    = "dsp",
	name        = "PLINTH E2E Kick",
	category    = "Utility",
	license     = "MIT",
	author      = "PLINTH",
	description = [[Kick-like bursts (55 Hz sine, 30 ms decay, 150 ms long, peak -1 dBFS) at fixed, deliberately irregular timeline positions: onset n at 7000 + 19000 n + 2300 (n mod 3) samples. Locked to the timeline so every render is identical.]]
}
function dsp_ioconfig () return { { audio_in = -1, audio_out = -1 } } end
local w, decay, len = 0, 0, 0
function dsp_init (rate)
	w = 2 * math.pi * 55 / rate
	decay = 1 / (0.030 * rate)
	len = math.floor (0.150 * rate)
end
-- latest onset at or before sample s (nil before the first one)
local function onset_before (s)
	if s < 7000 then return nil end
	local n = math.floor ((s - 7000) / 19000) + 1
	while n >= 0 do
		local o = 7000 + 19000 * n + 2300 * (n % 3)
		if o <= s then return o end
		n = n - 1
	end
	return nil
end
function dsp_run (ins, outs, n_samples)
	local pos = Session:transport_sample ()
	local rolling = Session:transport_rolling ()
	for c = 1, #outs do
		local a = outs[c]:array ()
		for i = 1, n_samples do
			local v = 0
			if rolling then
				local s = pos + i - 1
				local o = onset_before (s)
				if o and s - o < len then
					local t = s - o
					v = 0.89 * math.sin (w * t) * math.exp (-t * decay)
				end
			end
			a[i] = v
		end
	end
end
