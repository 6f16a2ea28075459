import puppeteer from "puppeteer-core";
import { serve } from "./serve.mjs";
const server = await serve("../../build/web");
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args: ["--no-sandbox"] });
const page = await browser.newPage();
await page.setViewport({ width: 1000, height: 720 })
const errors = [];
page.on("pageerror", (e) => errors.push(e.message));
await page.goto(`${origin}/?seed=5`, { waitUntil: "load" })
await page.waitForFunction(() => window.wreckhaul && window.wreckhaul.firstFrameMs() >= 0)
await page.focus("#view")
const wait0 = (n) => page.evaluate((n) => new Promise((r) => { const to = window.wreckhaul.passes() + n; const f = () => window.wreckhaul.passes() >= to ? r() : setTimeout(f, 10); f(); }), n);
const wait = async (n) => { console.log("wait", n, await page.evaluate(() => window.wreckhaul.passes())); await wait0(n); };
await page.keyboard.press("d")
await wait(40)
await page.screenshot({ path: "/tmp/shots/p1_darkened.png" })
await page.keyboard.down("Control"); await page.keyboard.press("z"); await page.keyboard.up("Control")
await wait(5)
await page.screenshot({ path: "/tmp/shots/p2_undone.png" })
await page.keyboard.press("Digit2"); await page.keyboard.press("Digit2")
await page.keyboard.down("Space"); await wait(60); await page.keyboard.up("Space")
await wait(60)
await page.screenshot({ path: "/tmp/shots/p3_fired.png" })
await page.keyboard.down("Backspace"); await new Promise((r) => setTimeout(r, 1200))
await page.screenshot({ path: "/tmp/shots/p4_rewinding.png" })
await page.keyboard.up("Backspace")
const chooser = await page.$("#open-file");
await chooser.uploadFile("/tmp/pagework/time/picture.png")
await wait(30)
await page.screenshot({ path: "/tmp/shots/p5_level.png" })
await chooser.uploadFile("/work/main/README.md")
await wait(3)
await page.screenshot({ path: "/tmp/shots/p6_refused.png" })
await page.keyboard.press("F1")
await wait(2)
await page.screenshot({ path: "/tmp/shots/p7_help.png" })
console.log("errors:", errors.join("; ") || "none");
await browser.close(); server.close()
