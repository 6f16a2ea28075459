// Every scenario of tests/scenarios through the runner built for node and through the native one:
// the same standard output, standard error and exit status, the same files written, and the
// pictures the same pixel by pixel (their compression may differ); then the saves they wrote,
// each loaded by both runners to the same world.
//   node scenarios.mjs NATIVE_SIM WASM_SIM_JS SCENARIO_DIR WORK_DIR
import { execFile } from "node:child_process";
import { mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { promisify } from "node:util";
import { decodePng } from "./png.mjs";

const run = promisify(execFile);
const [nativeSim, wasmSim, scenarioDir, workDir] = process.argv.slice(2).map((p) => resolve(p));
const kParallel = 2;

async function runOne(command, args, cwd) {
  mkdirSync(cwd, { recursive: true });
  try {
    const { stdout, stderr } = await run(command, args, { cwd, maxBuffer: 1 << 28 });
    return { stdout, stderr, status: 0 };
  } catch (e) {
    if (typeof e.code !== "number") throw e;
    return { stdout: e.stdout, stderr: e.stderr, status: e.code };
  }
}

function filesOf(dir) {
  const out = {};
  for (const name of readdirSync(dir).sort()) {
    const bytes = readFileSync(join(dir, name));
    out[name] = name.endsWith(".png") ? decodePng(bytes) : bytes.toString("latin1");
  }
  return out;
}

function sameFiles(a, b) {
  const names = Object.keys(a);
  if (names.join("/") !== Object.keys(b).join("/")) return "different files written";
  for (const n of names) {
    const x = a[n];
    const y = b[n];
    if (typeof x === "string" ? x !== y
        : x.width !== y.width || x.height !== y.height || !x.rgb.equals(y.rgb)) {
      return `${n} differs`;
    }
  }
  return null;
}

async function compare(script) {
  const name = script.replace(/\.sim$/, "");
  const path = join(scenarioDir, script);
  const seed = (/^# seed (-?[0-9]+)/.exec(readFileSync(path, "latin1")) || [null, "1"])[1];
  const args = ["--seed", seed, path];
  const nativeDir = join(workDir, name, "native");
  const wasmDir = join(workDir, name, "wasm");
  rmSync(join(workDir, name), { recursive: true, force: true });
  const [n, w] = await Promise.all([
    runOne(nativeSim, args, nativeDir),
    runOne(process.execPath, ["--no-experimental-fetch", wasmSim, ...args], wasmDir),
  ]);
  const problems = [];
  if (n.status !== w.status) problems.push(`exit status ${n.status} native, ${w.status} wasm`);
  if (n.stdout !== w.stdout) problems.push("standard output differs");
  if (n.stderr !== w.stderr) problems.push(`standard error differs:\n${n.stderr}---\n${w.stderr}`);
  const files = sameFiles(filesOf(nativeDir), filesOf(wasmDir));
  if (files) problems.push(files);
  return { name, problems };
}

// Saves cross over: every save a scenario wrote, loaded by each runner from the other's files,
// gives one world, whichever codec wrote it and whichever reads it.
async function crossLoad() {
  const problems = [];
  let loads = 0;
  for (const name of readdirSync(workDir).sort()) {
    const nativeDir = join(workDir, name, "native");
    for (const file of readdirSync(nativeDir).filter((f) => f.endsWith(".png")).sort()) {
      if (!readFileSync(join(nativeDir, file)).includes("whSv")) continue;
      const hashes = [];
      for (const writer of ["native", "wasm"]) {
        const saved = join(workDir, name, writer, file);
        const dir = join(workDir, name, `cross-${writer}`);
        mkdirSync(dir, { recursive: true });
        const script = join(dir, "load.sim");
        writeFileSync(script, `load ${saved}\nhash\n`);
        const n = await runOne(nativeSim, [script], dir);
        const w = await runOne(process.execPath, ["--no-experimental-fetch", wasmSim, script], dir);
        hashes.push(`${n.status} ${n.stdout.trim()}`, `${w.status} ${w.stdout.trim()}`);
        loads += 2;
      }
      if (!hashes.every((h) => h === hashes[0]) || !hashes[0].startsWith("0 ")) {
        problems.push(`${name}/${file}: ${hashes.join(" | ")}`);
      }
    }
  }
  return { loads, problems };
}

const scripts = readdirSync(scenarioDir).filter((f) => f.endsWith(".sim")).sort();
const started = Date.now();
let failed = 0;
let next = 0;
async function worker() {
  while (next < scripts.length) {
    const { name, problems } = await compare(scripts[next++]);
    if (problems.length > 0) {
      ++failed;
      console.log(`FAIL ${name}: ${problems.join("; ")}`);
    }
  }
}
await Promise.all(Array.from({ length: kParallel }, worker));
const crossed = await crossLoad();
for (const p of crossed.problems) console.log(`FAIL saves cross over: ${p}`);
if (crossed.loads === 0) console.log("FAIL saves cross over: no scenario wrote a save");
if (crossed.problems.length > 0 || crossed.loads === 0) ++failed;
console.log(`scenarios: ${scripts.length - failed} of ${scripts.length} the same through the ` +
            `runner built for node, ${crossed.loads} loads of each other's saves ` +
            `(${((Date.now() - started) / 1000).toFixed(1)} s)`);
process.exit(failed === 0 ? 0 : 1);
