// Assembles the page's site from web/ and a browser build: the page's files, the module, the
// manifest and its icons (drawn from data/wreckhaul.svg by rsvg-convert), then the service worker
// stamped with the site's version and the hash of every file it keeps.
//   node web/site.mjs WASM_BUILD SITE
// stampSite(SITE) stamps an assembled site again after a change to its files (the tests do).
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const kWeb = dirname(fileURLToPath(import.meta.url));
const kIcon = join(kWeb, "..", "data", "wreckhaul.svg");
const kWorker = "sw.js";
// The lines of sw.js that the stamp writes, as its source holds them.
const kVersionLine = /^const kVersion = "[^"\n]*";/m;
const kFilesLine = /^const kFiles = \{[^\n]*\};/m;
const kUnstamped = ['const kVersion = "unstamped";', "const kFiles = {};"];
// The icons an installed page shows: PNGs for the systems that take no SVG, a maskable one on a
// full square of the icon's night sky with the picture inside the middle 80 %.
const kIcons = [
  { name: "icon-192.png", size: 192 },
  { name: "icon-512.png", size: 512 },
  { name: "apple-touch-icon.png", size: 180 },
  { name: "icon-maskable-512.png", size: 512, inset: 52, background: "#05060c" },
];

function drawIcon(site, { name, size, inset = 0, background = null }) {
  const inner = size - 2 * inset;
  const args = ["-w", String(inner), "-h", String(inner), "-o", join(site, name)];
  if (inset > 0) {
    args.push("--page-width", String(size), "--page-height", String(size),
              "--left", String(inset), "--top", String(inset));
  }
  if (background) args.push("-b", background);
  execFileSync("rsvg-convert", [...args, kIcon]);
}

// Writes the site's version and the hash of each file it keeps into its sw.js: the version is
// the hash of every file (the worker's own code included, its stamp left out), so any change to
// the site makes a new one. Returns the version.
export function stampSite(site) {
  const workerPath = join(site, kWorker);
  const worker = readFileSync(workerPath, "utf8");
  if (!kVersionLine.test(worker) || !kFilesLine.test(worker)) {
    throw new Error(`${workerPath} has no version or files line to stamp`);
  }
  const names = readdirSync(site).filter((n) => n !== kWorker && statSync(join(site, n)).isFile()).sort();
  const whole = createHash("sha256");
  whole.update(worker.replace(kVersionLine, kUnstamped[0]).replace(kFilesLine, kUnstamped[1]));
  const files = {};
  for (const name of names) {
    const bytes = readFileSync(join(site, name));
    files[name] = "sha256-" + createHash("sha256").update(bytes).digest("base64");
    whole.update(`\0${name}\0${files[name]}`);
  }
  const version = whole.digest("hex").slice(0, 16);
  writeFileSync(workerPath, worker.replace(kVersionLine, `const kVersion = "${version}";`)
                                  .replace(kFilesLine, `const kFiles = ${JSON.stringify(files)};`));
  return version;
}

function assemble(wasmBuild, site) {
  rmSync(site, { recursive: true, force: true });
  mkdirSync(site, { recursive: true });
  const page = readdirSync(kWeb).filter((n) => n.endsWith(".js") ||
    ["index.html", "style.css", "manifest.webmanifest"].includes(n));
  for (const name of page) copyFileSync(join(kWeb, name), join(site, name));
  for (const name of ["wreckhaul.js", "wreckhaul.wasm"]) copyFileSync(join(wasmBuild, name), join(site, name));
  copyFileSync(kIcon, join(site, "wreckhaul.svg"));
  for (const icon of kIcons) drawIcon(site, icon);
  return stampSite(site);
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [wasmBuild, site] = process.argv.slice(2);
  if (!wasmBuild || !site) {
    console.error("usage: node web/site.mjs WASM_BUILD SITE");
    process.exit(2);
  }
  const version = assemble(resolve(wasmBuild), resolve(site));
  console.log(`${site}: the page, version ${version}`);
}
