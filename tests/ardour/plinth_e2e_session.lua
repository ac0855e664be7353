-- PLINTH end-to-end session in Ardour 7.3, run headless by ardour7-lua.
--
--   ardour7-lua plinth_e2e_session.lua create SESSION_DIR RENDER_DIR
--       builds the session, renders "first", saves, closes, reloads it in the same
--       process and renders "reloaded"
--   ardour7-lua plinth_e2e_session.lua reload SESSION_DIR RENDER_DIR
--       loads the saved session in a fresh process, renders "fresh", then deactivates
--       every PLINTH and renders "dry"
--
-- Every step that finishes prints a "PLINTH-E2E ..." line; the last one is
-- "PLINTH-E2E DONE". ardour7-lua sometimes crashes inside close_session() at exit even
-- with Ardour's own plug-ins, so run-ardour-e2e.sh judges a run by that line and by the
-- rendered files, never by the exit code alone.
--
-- The session (48 kHz, 128 BPM 4/4, so one beat is exactly 22500 samples), the master
-- bus widened to three channels (its panner bypassed, so each track reaches its channel
-- unchanged):
--   "Sync"      : PLINTH E2E Tone -> PLINTH LV2 (Sync, 1/4, Smooth), depth automated
--                 6 dB for beats 0..7, 24 dB from beat 8 on        -> master 1
--   "KickDuck"  : PLINTH E2E Tone -> PLINTH LV2 (Kick, Follow, depth 24 dB, threshold
--                 -30 dBFS), its key inputs fed by a sidechain from "Kick"  -> master 2
--   "KickVST3"  : PLINTH E2E Tone -> PLINTH VST3, the same settings, its "Kick Key"
--                 bus fed by a sidechain from "Kick"                -> master 3
--   "Kick"      : PLINTH E2E Kick (irregular 55 Hz bursts), not connected to the master;
--                 it only feeds the two sidechain sends.
-- The two generators are Lua DSP processors (ardour-config/scripts) locked to the
-- timeline, so every render of the range is the same input. ardour7-lua has no headless
-- region import, and the dummy backend's generators run freely (their phase differs
-- from run to run), so neither can give identical inputs to two renders.
--
-- Things found out about Ardour 7.3's Lua API on the way:
--   * The "None (Dummy)" backend is hidden until ARDOUR.config():set_hide_dummy_backend(false).
--   * Temporal.Tempo takes (note types per minute, end note types per minute, note type).
--   * The LV2 parameters of PLINTH are patch properties: Ardour shows them as automation
--     controls named "property-<URI>" (AutomationType PluginPropertyAutomation). Their value
--     is Ardour's own: 0 until Ardour sets them (it does not read the plug-in's defaults),
--     not saved with the session (a reloaded session shows 0 again), and not moved by the
--     plug-in's patch:Set messages (Ardour 7.3 keeps those in its LV2 plug-in object for
--     path properties; its own source says the control should follow and does not). So this
--     script sets every property it relies on, and reads them back only to report them.
--   * The VST3 is found only through the VST3 scanner's cache (run-ardour-e2e.sh fills
--     it); its parameters are automation controls named as in the plug-in, with values
--     normalised to 0..1, and Route:add_sidechain wires its "Kick Key" bus by itself.
--   * The sidechain is made by Route:add_sidechain(processor) (not a PluginInsert
--     method in Lua); it gives the sidechain input as many ports as the plug-in has
--     sidechain pins (the VST3's "Kick Key" bus, the LV2's lv2:isSideChain inputs) and
--     maps them after the main inputs.
--   * Ardour 7.3 reads a patch property's rdfs:range: atom:Bool makes a toggle, atom:Int
--     whole steps; it reads no scale points or lv2:enumeration for properties, so a choice
--     shows as numbered steps, not as a menu.
--   * A sidechain send is ARDOUR.LuaAPI.new_send(Session, route, before_processor);
--     its output ports are connected to the sidechain IO's ports by name.
--   * Session:simple_export() renders the master bus, one file channel per master
--     output, through an export preset found by its id in $XDG_CONFIG_HOME/ardour7/export
--     (the driver installs a 32-bit float, undithered WAV preset there; the stock WAV
--     preset is 16-bit with shaped dither, which is random and would make two renders
--     differ). With the preset's "timespan" field on, the file is RENDER_DIR/<name>.wav.
--   * A master bus with more than two channels pans through a multi-channel panner
--     unless Route:panner_shell():set_bypassed(true).
--   * ControlList:add moves points by a few samples (175000 becomes 174996), and two
--     points closer than that merge into a ramp: keep points well apart.

local PLINTH_URI = "https://veltran.example/plugins/plinth"
local PLINTH_VST3_NAME = "RIZURozori PLINTH"
local PRESET_ID = "9c4b7e2d-1a3f-4d5e-8b6c-7f0a1e2d3c4b"
local SESSION_NAME = "plinth-e2e"
local RATE = 48000
local BEAT = 22500            -- samples per beat at 128 BPM, 48 kHz
local RANGE_END = 16 * BEAT   -- four bars

local mode, session_dir, render_dir = arg[1], arg[2], arg[3]
assert (mode == "create" or mode == "reload", "usage: plinth_e2e_session.lua create|reload SESSION_DIR RENDER_DIR")
assert (session_dir and render_dir, "usage: plinth_e2e_session.lua create|reload SESSION_DIR RENDER_DIR")

-- Progress lines go to stdout and to RENDER_DIR/<mode>.status. Lua's stdout is a
-- block-buffered stream when redirected to a file, and a crash at exit (see above) loses
-- whatever is still buffered: line buffering plus an explicitly flushed status file keep
-- every line that was reached.
io.stdout:setvbuf ("line")
local status = assert (io.open (render_dir .. "/" .. mode .. ".status", "w"))
local function say (...)
	local line = table.concat ({ "PLINTH-E2E", ... }, " ")
	io.stdout:write (line, "\n")
	io.stdout:flush ()
	status:write (line, "\n")
	status:flush ()
end
local function NoGroup () return PBD.GroupControlDisposition.NoGroup end

local function property_control (proc, name)
	local pi = proc:to_plugininsert ()
	local au = pi:to_automatable ()
	for p in au:all_automatable_params ():iter () do
		local ac = au:automation_control (p, false)
		if not ac:isnil () and ac:name () == "property-" .. PLINTH_URI .. ":" .. name then
			return ac
		end
	end
	error ("PLINTH property not exposed by Ardour: " .. name)
end

local function plinth_on (route)
	for i = 0, 8 do
		local p = route:nth_plugin (i)
		if p:isnil () then break end
		if p:display_name ():find ("PLINTH", 1, true) and p:display_name () ~= "PLINTH E2E Tone" then return p end
	end
	error ("no PLINTH on " .. route:name ())
end

local function render (name)
	local ex = Session:simple_export ()
	ex:set_name (name)
	ex:set_folder (render_dir)
	ex:set_range (0, RANGE_END)
	assert (ex:set_preset (PRESET_ID), "export preset " .. PRESET_ID .. " not found (XDG_CONFIG_HOME/ardour7/export)")
	assert (ex:run_export (), "export " .. name .. " failed")
	say ("RENDERED", name)
end

-- The VST3's automation control for a parameter, by the name the plug-in gives it.
local function vst3_control (proc, name)
	local au = proc:to_plugininsert ():to_automatable ()
	for p in au:all_automatable_params ():iter () do
		local ac = au:automation_control (p, false)
		if not ac:isnil () and ac:name () == name then
			return ac
		end
	end
	error ("PLINTH VST3 parameter not exposed by Ardour: " .. name)
end

local function report (tag)
	for _, rn in ipairs ({ "Sync", "KickDuck" }) do
		local r = Session:route_by_name (rn)
		local p = plinth_on (r)
		local vals = {}
		for _, k in ipairs ({ "mode", "kickBehavior", "depth", "threshold", "division", "shape" }) do
			vals[#vals + 1] = k .. "=" .. string.format ("%g", property_control (p, k):get_value ())
		end
		say ("STATE", tag, rn, "latency=" .. tostring (p:signal_latency ()), table.concat (vals, " "))
	end
	local v = plinth_on (Session:route_by_name ("KickVST3"))
	local vals = {}
	for _, k in ipairs ({ "Trigger", "Kick Behavior", "Depth", "Threshold" }) do
		vals[#vals + 1] = k:gsub (" ", "") .. "=" .. string.format ("%g", vst3_control (v, k):get_value ())
	end
	say ("STATE", tag, "KickVST3", "latency=" .. tostring (v:signal_latency ()), table.concat (vals, " "))
	local tm = Temporal.TempoMap.read ()
	say ("TEMPO", tag, tostring (tm:quarters_per_minute_at (Temporal.timepos_t (RATE))))
end

local function build ()
	-- tempo map: 128 BPM, 4/4 from the start
	local tm = Temporal.TempoMap.fetch_writable ()
	tm:set_tempo (Temporal.Tempo (128, 128, 4), Temporal.timepos_t (0))
	tm:set_meter (Temporal.Meter (4, 4), Temporal.timepos_t (0))
	Temporal.TempoMap.update (tm)

	local function track (name)
		-- no input auto-connect: the generators replace the (silent) input
		local tl = Session:new_audio_track (2, 2, nil, 1, name, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, false, false)
		assert (tl:size () == 1, "could not create track " .. name)
		return tl:front ()
	end
	local function add (route, proc, index)
		assert (not proc:isnil ())
		assert (route:add_processor_by_index (proc, index, nil, true) == 0, "could not add processor to " .. route:name ())
		return proc
	end
	local function plinth ()
		local p = ARDOUR.LuaAPI.new_plugin (Session, PLINTH_URI, ARDOUR.PluginType.LV2, "")
		assert (not p:isnil (), "Ardour cannot load " .. PLINTH_URI .. " (LV2_PATH?)")
		return p
	end

	local function plinth_vst3 ()
		local p = ARDOUR.LuaAPI.new_plugin (Session, PLINTH_VST3_NAME, ARDOUR.PluginType.VST3, "")
		assert (not p:isnil (), "Ardour cannot load the VST3 " .. PLINTH_VST3_NAME .. " (VST3 scanner cache?)")
		return p
	end

	local tsync, tduck, tvst3, tkick = track ("Sync"), track ("KickDuck"), track ("KickVST3"), track ("Kick")
	add (tsync, ARDOUR.LuaAPI.new_luaproc (Session, "PLINTH E2E Tone"), 0)
	add (tduck, ARDOUR.LuaAPI.new_luaproc (Session, "PLINTH E2E Tone"), 0)
	add (tvst3, ARDOUR.LuaAPI.new_luaproc (Session, "PLINTH E2E Tone"), 0)
	add (tkick, ARDOUR.LuaAPI.new_luaproc (Session, "PLINTH E2E Kick"), 0)
	local psync = add (tsync, plinth (), 1)

	-- Ardour lists the LV2 with the dynamics processors (lilv's label of lv2:DynamicsPlugin), and its
	-- preset menu holds the ten factory presets by name and no nameless entry; each loads.
	local listed = false
	for p in ARDOUR.LuaAPI.list_plugins ():iter () do
		if p.unique_id == PLINTH_URI then
			assert (p.category == "Dynamics Plugin", "Ardour lists the LV2 under " .. p.category)
			listed = true
		end
	end
	assert (listed, "Ardour does not list " .. PLINTH_URI)
	local spare = plinth ():to_insert ():plugin (0)
	assert (spare:preset_by_label ("") == nil, "the preset menu has a nameless entry")
	for _, name in ipairs ({ "Gentle Quarter", "Tight Eighth", "Deep Quarter", "Long Half", "Early Return",
	                         "Late Return", "Kick Follow Gentle", "Kick Follow Fast", "Kick Curve Tight",
	                         "Kick Curve Long" }) do
		local preset = spare:preset_by_label (name)
		assert (preset ~= nil and preset.valid, "no factory preset " .. name .. " in Ardour's preset menu")
		assert (spare:load_preset (preset), "Ardour cannot load the preset " .. name)
	end
	say ("LISTED Dynamics, 10 presets")
	local pduck = add (tduck, plinth (), 1)
	local pvst3 = add (tvst3, plinth_vst3 (), 1)

	local function set (p, k, v) property_control (p, k):set_value (v, NoGroup ()) end
	set (psync, "mode", 0); set (psync, "division", 1); set (psync, "shape", 1)
	set (psync, "depth", 6); set (psync, "threshold", -30); set (psync, "kickBehavior", 0)
	set (pduck, "mode", 1); set (pduck, "kickBehavior", 0); set (pduck, "depth", 24)
	set (pduck, "threshold", -30); set (pduck, "division", 1); set (pduck, "shape", 1)
	-- the description gives Ardour switches and steps
	for _, k in ipairs ({ "customShape", "syncInvert", "syncNodeEnabled", "patternEnabled" }) do
		assert (property_control (psync, k):desc ().toggled, k .. " is not a toggle in Ardour")
	end
	for _, k in ipairs ({ "mode", "division", "shape", "kickBehavior", "patternCount" }) do
		assert (property_control (psync, k):desc ().integer_step, k .. " does not step in whole numbers in Ardour")
	end
	-- the VST3 keeps its defaults (Follow, 24 dB, -30 dBFS) apart from the trigger; values are normalised
	vst3_control (pvst3, "Trigger"):set_value (1, NoGroup ())
	vst3_control (pvst3, "Kick Behavior"):set_value (0, NoGroup ())

	-- depth automation on the Sync instance: 6 dB up to beat 8, 24 dB from beat 8 on.
	-- The ramp between the two points lies at the end of beat 7, where the gain is
	-- back at unity, so it cannot show in the render.
	local dac = property_control (psync, "depth")
	local al = dac:alist ()
	al:add (Temporal.timepos_t (0), 6, false, true)
	al:add (Temporal.timepos_t (8 * BEAT - 5000), 6, false, true)
	al:add (Temporal.timepos_t (8 * BEAT), 24, false, true)
	al:add (Temporal.timepos_t (RANGE_END + 40000), 24, false, true)
	dac:set_automation_state (ARDOUR.AutoState.Play)

	-- sidechain: "Kick" -> send -> the LV2's key inputs on "KickDuck"; they are marked
	-- lv2:isSideChain, so Ardour makes a stereo sidechain input and maps it itself
	assert (tduck:add_sidechain (pduck), "add_sidechain failed")
	local pi = pduck:to_plugininsert ()
	local sc = pi:sidechain_input ()
	assert (not sc:isnil () and sc:n_ports ():n_audio () == 2, "the LV2's sidechain is not its two key inputs")
	local function feed_from_kick (sidechain)
		local send = ARDOUR.LuaAPI.new_send (Session, tkick, tkick:amp ())
		assert (not send:isnil (), "could not create a sidechain send")
		local so = send:to_send ():output ()
		for i = 0, 1 do
			assert (so:nth (i):connect (sidechain:nth (i):name ()) == 0, "could not connect a sidechain")
		end
	end
	local function assert_pins_in_order (insert, what)
		local im = insert:input_map (0)
		for pin = 0, 3 do
			local buf = im:get (ARDOUR.DataType ("audio"), pin)
			assert (buf == pin, what .. " input pin " .. pin .. " maps to buffer " .. tostring (buf))
		end
	end
	feed_from_kick (sc)
	assert_pins_in_order (pi, "PLINTH LV2")

	-- sidechain: "Kick" -> send -> the VST3's "Kick Key" bus on "KickVST3"; Ardour maps the bus itself
	assert (tvst3:add_sidechain (pvst3), "add_sidechain failed for the VST3")
	local vpi = pvst3:to_plugininsert ()
	local vsc = vpi:sidechain_input ()
	assert (not vsc:isnil () and vsc:n_ports ():n_audio () == 2, "the VST3's sidechain is not its stereo Kick Key bus")
	feed_from_kick (vsc)
	assert_pins_in_order (vpi, "PLINTH VST3")

	-- outputs: one master channel per PLINTH track, Kick nowhere
	local master = Session:master_out ()
	for _, io in ipairs ({ master:input (), master:output () }) do
		while io:n_ports ():n_audio () < 3 do
			assert (io:add_port ("", nil, ARDOUR.DataType ("audio")) == 0, "could not widen the master bus")
		end
	end
	master:panner_shell ():set_bypassed (true)
	local m = master:input ()
	for _, t in ipairs ({ tsync, tduck, tvst3, tkick }) do t:output ():disconnect_all (nil) end
	assert (tsync:output ():nth (0):connect (m:nth (0):name ()) == 0)
	assert (tduck:output ():nth (0):connect (m:nth (1):name ()) == 0)
	assert (tvst3:output ():nth (0):connect (m:nth (2):name ()) == 0)
	say ("BUILT")
end

ARDOUR.config ():set_hide_dummy_backend (false)
local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
assert (backend and not backend:isnil (), "dummy backend not available")

if mode == "create" then
	local s = create_session (session_dir, SESSION_NAME, RATE)
	assert (s, "could not create the session in " .. session_dir)
	assert (Session:nominal_sample_rate () == RATE, "session rate is not 48 kHz")
	build ()
	report ("first")
	render ("first")
	Session:save_state ("", false, false, false, false, false)
	say ("SAVED")
	close_session ()
	assert (load_session (session_dir, SESSION_NAME), "could not reload the session")
	report ("reloaded")
	render ("reloaded")
else
	assert (load_session (session_dir, SESSION_NAME), "could not load the session")
	report ("fresh")
	render ("fresh")
	-- the same session with every PLINTH deactivated: the tones must pass untouched, so the
	-- dips of the other renders come from the plug-ins and nothing of the kick leaks in
	for _, rn in ipairs ({ "Sync", "KickDuck", "KickVST3" }) do
		plinth_on (Session:route_by_name (rn)):deactivate ()
	end
	render ("dry")
end
say ("DONE")
status:close ()
