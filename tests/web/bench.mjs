// The browser version's budgets, measured side by side in one run (make web-bench): a pass of the
// materials_1000 scene in headless Chromium against the native release build, taken in turns so
// the machine's load falls on both alike; the page's files compressed; the first frame.
//   node bench.mjs NATIVE_BENCH WASM_BUILD SITE
import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { brotliCompressSync, gzipSync, constants } from "node:zlib";
import { serve } from "./serve.mjs";
import puppeteer from "puppeteer-core";

const [nativeBench, wasmBuild, site] = process.argv.slice(2).map((p) => resolve(p));
const kRounds = 9; // of each, taken in turns: the machine's load scatters single rounds widely
const kLoads = 5; // of the page, for its first frame
const kCourses = 300; // of 8 passes each, about as many passes as one native repetition
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function nativePassUs() {
  const out = execFileSync(nativeBench, ["--benchmark_filter=^materials_1000/",
                                         "--benchmark_format=json"],
                           { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] });
  const b = JSON.parse(out).benchmarks[0];
  if (b.time_unit !== "us") throw new Error(`native time in ${b.time_unit}`);
  return { us: b.real_time, rocks: b.rocks };
}

writeFileSync(join(wasmBuild, "bench.html"),
  "<!doctype html><title>bench</title><script src=\"wreckhaul-bench.js\"></script>\n");
const benchServer = await serve(wasmBuild);
const siteServer = await serve(site);
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
                                         headless: true, args: ["--no-sandbox"] });
const page = await browser.newPage();
await page.goto(`http://127.0.0.1:${benchServer.address().port}/bench.html`);
await page.evaluate(async () => {
  window.bench = await createWreckhaulBench();
});
const pageRocks = await page.evaluate(() => window.bench._wh_bench_materials_1000 &&
                                            window.bench._wh_bench_materials_rocks());
await page.evaluate((n) => window.bench._wh_bench_materials_1000(n), 20); // warm the engine up

const native = [];
const web = [];
let nativeRocks = 0;
for (let r = 0; r < kRounds; ++r) {
  const n = nativePassUs();
  native.push(n.us);
  nativeRocks = n.rocks;
  web.push(1000 * await page.evaluate((n) => window.bench._wh_bench_materials_1000(n), kCourses));
}

// The page's files as a server would send them compressed.
let raw = 0;
let gz = 0;
let br = 0;
const files = readdirSync(site);
for (const f of files) {
  const bytes = readFileSync(join(site, f));
  raw += bytes.length;
  gz += gzipSync(bytes, { level: 9 }).length;
  br += brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
}

// The first frame: milliseconds from the start of the page's navigation to its first drawing.
const first = [];
for (let r = 0; r < kLoads; ++r) {
  const p = await browser.newPage();
  await p.goto(`http://127.0.0.1:${siteServer.address().port}/?seed=1`, { waitUntil: "load" });
  await p.waitForFunction(() => window.wreckhaul && window.wreckhaul.firstFrameMs() >= 0);
  first.push(await p.evaluate(() => window.wreckhaul.firstFrameMs()));
  await p.close();
}
await browser.close();
benchServer.close();
siteServer.close();

const fmt = (xs, d = 0) => xs.map((x) => x.toFixed(d)).join(", ");
const ratio = median(web) / median(native);
console.log(`materials_1000: ${nativeRocks} rocks native, ${pageRocks} in the page`);
console.log(`  native pass: median ${median(native).toFixed(0)} us (${fmt(native)})`);
console.log(`  page pass:   median ${median(web).toFixed(0)} us (${fmt(web)})`);
const rounds = web.map((w, i) => w / native[i]);
console.log(`  page / native: ${ratio.toFixed(2)} (budget 1.30); round by round ${fmt(rounds, 2)}, ` +
            `their median ${median(rounds).toFixed(2)}`);
console.log(`files: ${files.length}, ${(raw / 1024).toFixed(0)} KiB, gzip -9 ${(gz / 1024).toFixed(0)} KiB, ` +
            `brotli ${(br / 1024).toFixed(0)} KiB (budget 1024 KiB compressed)`);
console.log(`first frame: median ${median(first).toFixed(0)} ms after navigation (${fmt(first)}) (budget 1000 ms)`);
