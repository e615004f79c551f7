/*
 * Serves one self-contained HTML page that shows live race results from a server-sent event stream
 * at /events. A "result" event rebuilds the table from its results list. A "heat" event updates
 * the heading and, when a heat starts, clears the rows. The state badge turns Offline on a stream
 * error and back to Connected when the stream reopens. Every recording text goes in through
 * textContent, so names are shown as plain text. Box numbers 1 to 6 get a coloured badge; any
 * other gets class b0, which has no rule, so it shows only the plain badge frame.
 */
#include "results_board/board_page.h"

namespace runora {
namespace {

// Texts from the recording are put into the page with textContent only, never as markup.
constexpr char kPage[] = R"html(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Runora results board</title>
<style>
  html, body { margin: 0; height: 100%; background: #0d1117; color: #f0f3f6;
    font-family: "DejaVu Sans", "Liberation Sans", Arial, Helvetica, sans-serif; }
  body { display: flex; flex-direction: column; }
  header { padding: 2vh 3vw 1vh; border-bottom: 0.4vh solid #2f81f7; }
  #event { font-size: 3.2vh; color: #9da7b3; letter-spacing: 0.05em; text-transform: uppercase; }
  #heat { font-size: 6vh; font-weight: bold; margin-top: 0.5vh; }
  #meta { font-size: 2.6vh; color: #9da7b3; margin-top: 0.5vh; }
  #state { float: right; font-size: 2.6vh; padding: 0.6vh 1.2vw; border-radius: 1vh; background: #238636; }
  #state.running { background: #bf8700; } #state.offline { background: #da3633; }
  main { flex: 1; padding: 1.5vh 3vw; }
  table { width: 100%; border-collapse: collapse; }
  th { text-align: left; font-size: 2.4vh; color: #9da7b3; font-weight: normal; padding: 0 1vw 1vh; }
  td { font-size: 6.2vh; padding: 0.8vh 1vw; border-bottom: 0.2vh solid #21262d; white-space: nowrap; }
  td.rank { width: 8vw; font-weight: bold; text-align: right; }
  td.box { width: 8vh; }
  td.dog { width: 100%; overflow: hidden; text-overflow: ellipsis; max-width: 40vw; }
  td.time { text-align: right; font-variant-numeric: tabular-nums; font-weight: bold; }
  td.margin { text-align: right; color: #9da7b3; font-size: 4vh; min-width: 14vw; }
  .badge { display: inline-block; width: 7vh; height: 7vh; line-height: 7vh; text-align: center;
    font-weight: bold; font-size: 5vh; border-radius: 0.6vh; box-shadow: 0 0 0 0.2vh #484f58 inset; }
  .b1 { background: rgb(181,0,0); color: #fff; } .b2 { background: rgb(64,116,202); color: #fff; }
  .b3 { background: #fff; color: #000; } .b4 { background: #000; color: #fff; }
  .b5 { background: rgb(231,177,27); color: #000; }
  .b6 { color: rgb(255,0,0); background: linear-gradient(to bottom, #fff 0 25%, #000 25% 50%, #fff 50% 75%, #000 75% 100%); }
  .dh { font-size: 2.4vh; vertical-align: middle; margin-left: 0.6vw; padding: 0.2vh 0.5vw;
    border-radius: 0.5vh; background: #8957e5; color: #fff; }
  .out td { color: #9da7b3; }
  footer { padding: 1vh 3vw; font-size: 2vh; color: #6e7681; }
  #empty { font-size: 4vh; color: #9da7b3; padding: 4vh 0; }
</style>
</head>
<body>
<header>
  <div id="state">Connecting</div>
  <div id="event"></div>
  <div id="heat">Waiting for the first heat</div>
  <div id="meta"></div>
</header>
<main>
  <table>
    <thead><tr><th>Rank</th><th>Box</th><th>Dog</th><th style="text-align:right">Time</th><th style="text-align:right">Behind</th></tr></thead>
    <tbody id="rows"></tbody>
  </table>
  <div id="empty"></div>
</main>
<footer>Runora dog race timing system &middot; live results</footer>
<script>
"use strict";
const $ = (id) => document.getElementById(id);
function text(el, value) { el.textContent = value == null ? "" : String(value); return el; }
function cell(cls, value) { const td = document.createElement("td"); td.className = cls; return text(td, value); }
function heading(d) {
  text($("event"), d.event);
  const name = d.heat && d.heat.name ? d.heat.name : "";
  const id = d.heat && d.heat.id ? "Heat " + d.heat.id : "Heat";
  text($("heat"), name ? id + " \u2013 " + name : id);
  const meta = [];
  if (d.started) meta.push("Started " + d.started);
  if (d.box_delay_ms > 0) meta.push("Box delay " + d.box_delay_ms + " ms");
  text($("meta"), meta.join("  \u00b7  "));
}
function state(label, cls) { const s = $("state"); text(s, label); s.className = cls || ""; }
function behind(r) {
  if (r.dead_heat) return "";  // the DH mark says it
  if (r.margin) return r.margin;
  if (r.behind_ms == null) return "";
  return "+" + (r.behind_ms / 1000).toFixed(2).replace(".", ",");
}
function showResult(d) {
  heading(d);
  state("Result");
  const body = $("rows");
  body.replaceChildren();
  let shown = 0;
  for (const r of d.results || []) {
    if (r.status === "no_time" && !r.dog) continue;
    const tr = document.createElement("tr");
    if (r.status !== "time") tr.className = "out";
    const rank = cell("rank", r.rank == null ? "\u2013" : r.rank);
    tr.appendChild(rank);
    const box = document.createElement("td"); box.className = "box";
    const badge = document.createElement("span");
    badge.className = "badge b" + (r.box >= 1 && r.box <= 6 ? r.box : 0);
    text(badge, r.box);
    box.appendChild(badge); tr.appendChild(box);
    const dog = cell("dog", r.dog);
    if (r.dead_heat) { const dh = document.createElement("span"); dh.className = "dh"; text(dh, "DH"); dog.appendChild(dh); }
    tr.appendChild(dog);
    tr.appendChild(cell("time", r.status === "time" ? r.finish_text : r.finish_text.replace(/^-+,?-*$/, "")));
    tr.appendChild(cell("margin", behind(r)));
    body.appendChild(tr); ++shown;
  }
  text($("empty"), shown ? "" : "No times yet");
}
function showHeat(d) {
  heading(d);
  if (d.state === "started") { state("Running", "running"); $("rows").replaceChildren(); text($("empty"), "Heat running"); }
  else if (d.state === "finished") { state("Finished", "running"); text($("empty"), $("rows").children.length ? "" : "Waiting for the result"); }
}
const events = new EventSource("/events");
events.addEventListener("result", (e) => showResult(JSON.parse(e.data)));
events.addEventListener("heat", (e) => showHeat(JSON.parse(e.data)));
events.onopen = () => { if ($("state").className === "offline") state("Connected"); };
events.onerror = () => state("Offline", "offline");
</script>
</body>
</html>
)html";

}  // namespace

// Returns a copy of the page text up to its terminating zero. In the page, behind() shows nothing
// for a dead heat, otherwise a given margin, otherwise behind_ms as seconds with a comma, so 1234
// ms becomes "+1,23". Rows with status no_time and no dog are left out. For a row without a time,
// a finish text made only of dashes, with at most one comma, is blanked.
QByteArray board_page_html() { return QByteArray(kPage); }

}  // namespace runora
