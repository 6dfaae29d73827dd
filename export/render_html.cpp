// The animated HTML page of a scene: one file with its style, its script and
// the scene as a JSON object, so it opens offline and can be mailed around.
// The picture is a canvas: the grid, blocked cells and goals are drawn once
// into a hidden layer, and each frame copies that layer and draws only the
// robots, which keeps 256 x 256 maps with hundreds of robots fluid.

#include "export/render_scene.h"

namespace sMovra
{

namespace
{

// The page is cut into three constants at the two places where scene data goes in. This one stops
// right after the opening title tag, so the escaped title must follow it directly. In all three, a
// closing bracket followed by a double quote would end the raw string early, so the page text must
// not contain that pair.
const char PAGE_HEAD[] = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>)";

// PAGE_SCRIPT finds the controls by the ids given here, so an id has to change in both places. The
// zeros of the slider and the step count are start values that the script replaces. Speed and zoom
// options are read as numbers from their text. Zoom multiplies the whole-pixel cell size that fits
// the window: with room for 2.75 pixels a cell, a 256 x 256 map gets 2, and 16 at zoom 8, within
// the cap of 8192 / 256 = 32. The text ends inside a declaration, so the scene object must come
// next.
const char PAGE_BODY[] = R"(</title>
<style>
body{margin:0;font:14px sans-serif;background:#eee;color:#222}
#bar{display:flex;flex-wrap:wrap;gap:12px;align-items:center;padding:8px 12px;background:#fff;
border-bottom:1px solid #ccc;position:sticky;top:0}
#play{width:5em}
#slider{flex:1;min-width:160px}
#view{display:block;margin:12px auto;background:#fff;box-shadow:0 0 4px #999}
#legend{display:flex;gap:10px;align-items:center;color:#444}
#legend svg{vertical-align:middle;margin-right:3px}
details{margin:0 12px 12px}
pre{max-height:24em;overflow:auto;background:#fff;padding:6px;margin:4px 0}
</style>
</head>
<body>
<div id="bar">
<button id="back" type="button" title="one step back: left arrow key">&#9664;</button>
<button id="play" type="button">Play</button>
<button id="forward" type="button" title="one step on: right arrow key">&#9654;</button>
<input id="slider" type="range" min="0" max="0" step="1" value="0" aria-label="step">
<span>step <output id="step">0</output> of <span id="steps">0</span></span>
<label>steps per second <select id="speed"><option>1</option><option selected>2</option><option>4</option>
<option>8</option><option>16</option><option>32</option></select></label>
<label>zoom <select id="zoom"><option>1</option><option>2</option><option>4</option><option>8</option></select></label>
<label><input id="paths" type="checkbox"> paths</label>
<span id="follow">click a robot to follow it</span>
<span id="legend" aria-label="legend">
<span><svg width="14" height="14"><circle cx="7" cy="7" r="6" fill="#555"/></svg>robot</span>
<span><svg width="14" height="14"><rect x="1.5" y="1.5" width="11" height="11" fill="#fff" stroke="#555" stroke-width="2"/></svg>goal</span>
<span><svg width="14" height="14"><rect x="1.5" y="1.5" width="11" height="11" fill="#555" stroke="#555" stroke-width="2"/></svg>arrived</span>
<span><svg width="22" height="14"><path d="M1 7H14" stroke="#555" stroke-width="2.5"/><path d="M21 7L12 2V12Z" fill="#555"/></svg>direction (arrows, fading trail)</span>
</span>
</div>
<canvas id="view"></canvas>
<details><summary>Robot cells at this step (column,row)</summary><pre id="cells"></pre></details>
<script>
const scene = )";

// The leading semicolon ends the scene declaration. Cells are numbered row by row: with W = 10,
// cell 23 is column 3, row 2. At the end layout must run before fromAddress, because it sets cell
// and ratio, sizes both canvases and fills the hidden layer that draw copies. Setting a canvas
// size clears it, so layout redraws both. For a track [1,5,3,6] and step 2, cellAt finds the last
// time not after 2, which is 1, and returns cell 5; before time 1 it returns the start cell.
const char PAGE_SCRIPT[] = R"(;
(function () {
  "use strict";
  const W = scene.width, H = scene.height, T = scene.steps, R = scene.starts.length;
  const view = document.getElementById("view"), ctx = view.getContext("2d");
  const layer = document.createElement("canvas"), layerCtx = layer.getContext("2d");
  const play = document.getElementById("play"), slider = document.getElementById("slider");
  const stepOut = document.getElementById("step"), speed = document.getElementById("speed");
  const paths = document.getElementById("paths"), zoom = document.getElementById("zoom");
  const cells = document.getElementById("cells"), follow = document.getElementById("follow");
  const back = document.getElementById("back"), forward = document.getElementById("forward");
  let time = 0, playing = false, last = 0, shown = -1, cell = 1, ratio = 1, followed = -1;

  slider.max = T;
  document.getElementById("steps").textContent = T;
  play.disabled = back.disabled = forward.disabled = T === 0;
  // Up to 50 robots the paths stay readable, so they show from the start.
  if (R <= 50) paths.setAttribute("checked", "");

  // Tracks hold [time, cell, time, cell, ...]: the cell a robot stands on
  // from that time on, so a lookup is a binary search.
  function cellAt(r, t) {
    const track = scene.tracks[r];
    let low = 0, high = track.length / 2;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (track[2 * middle] <= t) low = middle + 1; else high = middle;
    }
    return low === 0 ? scene.starts[r] : track[2 * low - 1];
  }

  function label(c, r, x, y, colour) {
    const number = String(r + 1);
    c.fillStyle = colour;
    c.font = "bold " + Math.round(cell * (number.length <= 2 ? 0.5 : number.length === 3 ? 0.38 : 0.3)) +
      "px sans-serif";
    c.fillText(number, x, y);
  }

  // An arrowhead in the middle of every straight run of a robot's path.
  function arrowheads(c, r) {
    const track = scene.tracks[r], cellsOf = [scene.starts[r]];
    for (let i = 1; i < track.length; i += 2) cellsOf.push(track[i]);
    for (let first = 0; first + 1 < cellsOf.length;) {
      const dx = cellsOf[first + 1] % W - cellsOf[first] % W;
      const dy = Math.floor(cellsOf[first + 1] / W) - Math.floor(cellsOf[first] / W);
      let last = first + 1;
      while (last + 1 < cellsOf.length && cellsOf[last + 1] % W - cellsOf[last] % W === dx &&
             Math.floor(cellsOf[last + 1] / W) - Math.floor(cellsOf[last] / W) === dy) ++last;
      const x = ((cellsOf[first] % W + cellsOf[last] % W) / 2 + 0.5) * cell;
      const y = ((Math.floor(cellsOf[first] / W) + Math.floor(cellsOf[last] / W)) / 2 + 0.5) * cell;
      c.beginPath();
      c.moveTo(x + 0.24 * dx * cell, y + 0.24 * dy * cell);
      c.lineTo(x - (0.12 * dx + 0.17 * dy) * cell, y - (0.12 * dy - 0.17 * dx) * cell);
      c.lineTo(x - (0.12 * dx - 0.17 * dy) * cell, y - (0.12 * dy + 0.17 * dx) * cell);
      c.closePath();
      c.fill();
      first = last;
    }
  }

  function drawLayer() {
    const c = layerCtx;
    c.setTransform(ratio, 0, 0, ratio, 0, 0);
    c.fillStyle = "#fff";
    c.fillRect(0, 0, W * cell, H * cell);
    if (cell >= 6) {
      c.strokeStyle = "#d9d9d9";
      c.lineWidth = 1;
      c.beginPath();
      for (let x = 1; x < W; ++x) { c.moveTo(x * cell, 0); c.lineTo(x * cell, H * cell); }
      for (let y = 1; y < H; ++y) { c.moveTo(0, y * cell); c.lineTo(W * cell, y * cell); }
      c.stroke();
    }
    c.fillStyle = "#3b3b3b";
    c.beginPath();
    for (let i = 0; i < scene.blocked.length; i += 3) {
      c.rect(scene.blocked[i + 1] * cell, scene.blocked[i] * cell, scene.blocked[i + 2] * cell, cell);
    }
    c.fill();
    if (paths.checked) {
      c.lineWidth = Math.max(1, cell * 0.14);
      c.lineJoin = "round";
      c.globalAlpha = 0.8;
      for (let r = 0; r < R; ++r) {
        const track = scene.tracks[r];
        c.strokeStyle = scene.colours[r];
        c.beginPath();
        c.moveTo((scene.starts[r] % W + 0.5) * cell, (Math.floor(scene.starts[r] / W) + 0.5) * cell);
        for (let i = 1; i < track.length; i += 2) {
          c.lineTo((track[i] % W + 0.5) * cell, (Math.floor(track[i] / W) + 0.5) * cell);
        }
        c.stroke();
        c.fillStyle = scene.colours[r];
        arrowheads(c, r);
      }
      c.globalAlpha = 1;
    }
    c.lineWidth = Math.max(1, cell * 0.12);
    c.textAlign = "center";
    c.textBaseline = "middle";
    for (let r = 0; r < R; ++r) {
      const x = scene.goals[r] % W, y = Math.floor(scene.goals[r] / W);
      c.fillStyle = "#fff";
      c.fillRect((x + 0.14) * cell, (y + 0.14) * cell, 0.72 * cell, 0.72 * cell);
      c.strokeStyle = scene.colours[r];
      c.strokeRect((x + 0.14) * cell, (y + 0.14) * cell, 0.72 * cell, 0.72 * cell);
      if (cell >= 14) label(c, r, (x + 0.5) * cell, (y + 0.5) * cell, scene.colours[r]);
    }
  }

  function showStep(step) {
    shown = step;
    slider.value = step;
    stepOut.textContent = step;
    const lines = [];
    for (let r = 0; r < R; ++r) {
      const c = cellAt(r, step);
      lines.push("robot " + (r + 1) + ": " + (c % W) + "," + Math.floor(c / W));
    }
    cells.textContent = lines.join("\n");
  }

  // Where robot r is at time t (a fraction between steps: on its way), in pixels.
  function position(r, t) {
    t = Math.max(0, Math.min(T, t));
    const step = Math.floor(t), share = t - step;
    const from = cellAt(r, step), to = share > 0 ? cellAt(r, step + 1) : from;
    return [(from % W + (to % W - from % W) * share + 0.5) * cell,
            (Math.floor(from / W) + (Math.floor(to / W) - Math.floor(from / W)) * share + 0.5) * cell];
  }

  // Robots glide from their cell at the whole step before time to the one
  // after, trailing a fading line over the last two steps; a robot on its
  // goal is a filled square.
  function draw() {
    const c = ctx;
    c.setTransform(ratio, 0, 0, ratio, 0, 0);
    c.drawImage(layer, 0, 0, W * cell, H * cell);
    const step = Math.min(T, Math.floor(time));
    c.lineWidth = Math.max(1.5, cell * 0.3);
    c.lineCap = "round";
    for (let r = 0; r < R; ++r) {
      c.strokeStyle = scene.colours[r];
      for (const [back, alpha] of [[2, 0.15], [1, 0.35]]) {
        const a = position(r, time - back), b = position(r, time - back + 1);
        if (a[0] === b[0] && a[1] === b[1]) continue;
        c.globalAlpha = alpha;
        c.beginPath();
        c.moveTo(a[0], a[1]);
        c.lineTo(b[0], b[1]);
        c.stroke();
      }
    }
    c.globalAlpha = 1;
    if (followed >= 0) drawFollowed(c);
    c.textAlign = "center";
    c.textBaseline = "middle";
    for (let r = 0; r < R; ++r) {
      const [x, y] = position(r, time);
      c.fillStyle = scene.colours[r];
      // On a 256 x 256 map a cell is a few pixels: robots keep a visible size.
      const size = Math.max(2.5, cell * 0.42);
      if (time === step && cellAt(r, step) === scene.goals[r]) {
        c.fillRect(x - 0.47 * cell, y - 0.47 * cell, 0.94 * cell, 0.94 * cell);
      } else {
        c.beginPath();
        c.arc(x, y, size, 0, 2 * Math.PI);
        c.fill();
      }
      if (cell >= 14) label(c, r, x, y, "#fff");
    }
    if (step !== shown) showStep(step);
  }

  // The followed robot's whole path, thick, and a ring round it.
  function drawFollowed(c) {
    const track = scene.tracks[followed];
    c.strokeStyle = scene.colours[followed];
    c.lineWidth = Math.max(2, cell * 0.22);
    c.lineJoin = "round";
    c.beginPath();
    c.moveTo((scene.starts[followed] % W + 0.5) * cell, (Math.floor(scene.starts[followed] / W) + 0.5) * cell);
    for (let i = 1; i < track.length; i += 2) {
      c.lineTo((track[i] % W + 0.5) * cell, (Math.floor(track[i] / W) + 0.5) * cell);
    }
    c.stroke();
    const [x, y] = position(followed, time);
    c.strokeStyle = "#000";
    c.lineWidth = 2;
    c.beginPath();
    c.arc(x, y, Math.max(6, cell * 0.7), 0, 2 * Math.PI);
    c.stroke();
  }

  // The robot under a click, or none.
  function robotAt(px, py) {
    let best = -1, nearest = Math.max(6, cell * 0.6);
    for (let r = 0; r < R; ++r) {
      const [x, y] = position(r, time), distance = Math.hypot(x - px, y - py);
      if (distance <= nearest) { best = r; nearest = distance; }
    }
    return best;
  }

  function setFollowed(r) {
    followed = r;
    follow.textContent = r < 0 ? "click a robot to follow it" :
      "following robot " + (r + 1) + " to " + (scene.goals[r] % W) + "," + Math.floor(scene.goals[r] / W) +
      ": click it again to stop";
    draw();
  }

  function layout() {
    const room = Math.min((window.innerWidth - 24) / W, (window.innerHeight - 96) / H);
    // Fit the window, then zoom; the canvas stays within what browsers draw.
    cell = Math.max(1, Math.min(40, Math.floor(room))) * Number(zoom.value);
    cell = Math.max(1, Math.min(cell, Math.floor(8192 / Math.max(W, H))));
    ratio = window.devicePixelRatio || 1;
    for (const c of [view, layer]) {
      c.width = Math.round(W * cell * ratio);
      c.height = Math.round(H * cell * ratio);
    }
    view.style.width = W * cell + "px";
    view.style.height = H * cell + "px";
    drawLayer();
    draw();
  }

  // The page's address names the step shown, so a paused view can be shared;
  // written once the slider rests, as browsers refuse floods of such writes.
  let pending = 0;
  function remember() {
    clearTimeout(pending);
    pending = setTimeout(() => {
      try { history.replaceState(null, "", "#step=" + Math.floor(time)); } catch (error) { }
    }, 300);
  }

  function frame(now) {
    if (!playing) return;
    if (last) time = Math.min(T, time + (now - last) / 1000 * Number(speed.value));
    last = now;
    if (time >= T) setPlaying(false);
    draw();
    if (playing) requestAnimationFrame(frame);
  }

  function setPlaying(on) {
    playing = on && T > 0;
    play.textContent = playing ? "Pause" : "Play";
    if (playing) {
      if (time >= T) time = 0;
      last = 0;
      requestAnimationFrame(frame);
    } else {
      time = Math.round(time);
      draw();
      remember();
    }
  }

  function goTo(step) {
    if (playing) setPlaying(false);
    time = Math.max(0, Math.min(T, step));
    draw();
    remember();
  }

  function fromAddress() {
    const match = /^#step=(\d+)$/.exec(location.hash);
    if (match) goTo(Number(match[1]));
  }

  play.addEventListener("click", () => setPlaying(!playing));
  back.addEventListener("click", () => goTo(Math.ceil(time) - 1));
  forward.addEventListener("click", () => goTo(Math.floor(time) + 1));
  view.addEventListener("click", (event) => {
    const box = view.getBoundingClientRect(), r = robotAt(event.clientX - box.left, event.clientY - box.top);
    setFollowed(r === followed ? -1 : r);
  });
  slider.addEventListener("input", () => goTo(Number(slider.value)));
  paths.addEventListener("change", () => { drawLayer(); draw(); });
  zoom.addEventListener("change", layout);
  window.addEventListener("resize", layout);
  window.addEventListener("hashchange", fromAddress);
  document.addEventListener("keydown", (event) => {
    if (event.target instanceof HTMLInputElement || event.target instanceof HTMLSelectElement) return;
    if (event.key === " ") { event.preventDefault(); setPlaying(!playing); }
    else if (event.key === "ArrowRight") goTo(Math.floor(time) + 1);
    else if (event.key === "ArrowLeft") goTo(Math.ceil(time) - 1);
  });
  layout();
  fromAddress();
})();
</script>
</body>
</html>
)";

// Appends the numbers as a JSON array, which is also a valid JavaScript literal. An empty vector
// gives [], so the script can still ask for its length.
void append_List(std::string& out, const std::vector<int>& values)
{
    out += '[';
    for (size_t i = 0; i < values.size(); ++i)
    {
        // The comma goes before every value but the first, since JSON allows none after the last:
        // 3, 0, 7 becomes [3,0,7].
        out += (i == 0 ? "" : ",") + std::to_string(values[i]);
    }
    out += ']';
}

} // namespace

// Builds the page by appending in the order the browser reads it: head, title, body, scene object,
// script. The starts, goals, colours and tracks must have one entry for each robot in the same
// order, because the script takes the robot count from the starts and uses that index in the other
// three.
std::string write_Html(const RenderScene& scene)
{
    // The title is the only free text of the scene that enters the page, and it lands in markup,
    // so it is escaped here. It is not repeated in the scene object, where JSON would need a
    // different escaping.
    std::string out = PAGE_HEAD + escape_Markup(scene.m_title) + PAGE_BODY;
    // The script divides cell numbers by this width to get rows and takes the remainder for
    // columns, so it must be the width the cells were numbered with in build_Scene. The step count
    // becomes the slider's maximum, and at 0 the play and step buttons are disabled.
    out += "{\"width\":" + std::to_string(scene.m_width) + ",\"height\":" + std::to_string(scene.m_height) +
           ",\"steps\":" + std::to_string(scene.m_step_count) + ",\n\"blocked\":";
    // The runs are flattened into one list of numbers, which keeps the page shorter than nested
    // arrays would.
    std::vector<int> blocked;
    for (const std::array<int, 3>& run : scene.m_blocked_Runs)
    {
        // The order of the three numbers is fixed by the script, which reads them in threes as
        // row, first column and length. A run {2, 5, 3} becomes a rectangle that begins 5 cells
        // from the left and 2 from the top, 3 cells wide and 1 high.
        blocked.insert(blocked.end(), run.begin(), run.end());
    }
    append_List(out, blocked);
    // These are the cells at time 0. The tracks hold only later changes, so the script falls back
    // on this list for a robot that has not moved yet, and starts its drawn path here.
    out += ",\n\"starts\":";
    append_List(out, scene.m_start_Cells);
    // Goals are drawn once into the hidden layer as hollow squares. While drawing robots, the
    // script also compares them with the current cell: a robot becomes a filled square only when
    // time is a whole step and the two numbers are equal, so one that merely glides across its
    // goal between steps stays a circle.
    out += ",\n\"goals\":";
    append_List(out, scene.m_goal_Cells);
    // One colour serves a robot's goal, path, trail and body, which is how a viewer matches them
    // on a crowded map.
    out += ",\n\"colours\":[";
    for (size_t robot = 0; robot < scene.m_Colours.size(); ++robot)
    {
        // The quotes are added without escaping, so a colour must not contain a quote or a
        // backslash. Those from calc_RobotColour are a # and six hexadecimal digits.
        out += (robot == 0 ? "\"" : ",\"") + scene.m_Colours[robot] + "\"";
    }
    out += "],\n\"tracks\":[";
    // A robot that never moves still writes an empty list. Leaving it out would shift the tracks
    // of all later robots to the wrong index.
    for (size_t robot = 0; robot < scene.m_Tracks.size(); ++robot)
    {
        std::vector<int> track;
        // Pairs are flattened to time, cell, time, cell, so (1, 5) and (3, 6) become [1,5,3,6].
        // The script halves the length to get the number of entries and searches the times by
        // bisection, which needs them in rising order; build_Scene appends them that way.
        for (const std::pair<int, int>& entry : scene.m_Tracks[robot])
        {
            track.push_back(entry.first);
            track.push_back(entry.second);
        }
        // The line break after the comma puts each robot's track on a line of its own and means
        // nothing to the script.
        out += robot == 0 ? "" : ",\n";
        append_List(out, track);
    }
    // Closes the tracks array and the scene object; the semicolon that ends the statement comes
    // with PAGE_SCRIPT.
    out += "]}";
    // While playing, the script adds the elapsed seconds times the chosen speed to time, so 250 ms
    // at speed 2 advance it by 0.5. The first frame after Play only notes the clock, since last is
    // 0 then, and so a pause does not count as elapsed time. Pausing rounds time to the nearest
    // whole step, and pressing Play at the end starts again from 0.
    out += PAGE_SCRIPT;
    return out;
}

} // namespace sMovra
