// The game's sound effects through Web Audio: the desktop's own synthesis and mixer, compiled into
// the module, rendered a buffer at a time for the page's audio output.

const kFrames = 1024; // frames a buffer: about 23 ms at 44.1 kHz
const kFullScale = 32768;

export class Sound {
  constructor(page) {
    this.page = page;
    this.audio = null; // opened at the player's first key or click, as browsers require
  }

  open(volume, muted) {
    if (this.audio) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    const w = this.page.w;
    const audio = new Context();
    w._wh_sound_open(audio.sampleRate);
    w._wh_sound_volume(volume);
    w._wh_sound_muted(muted ? 1 : 0);
    const node = audio.createScriptProcessor(kFrames, 0, 2);
    node.onaudioprocess = (e) => {
      const left = e.outputBuffer.getChannelData(0);
      const right = e.outputBuffer.getChannelData(1);
      const at = w._wh_sound_render(left.length) >>> 1;
      const samples = w.HEAP16;
      for (let i = 0; i < left.length; ++i) {
        left[i] = samples[at + 2 * i] / kFullScale;
        right[i] = samples[at + 2 * i + 1] / kFullScale;
      }
    };
    node.connect(audio.destination);
    this.audio = { context: audio, node };
  }

  get opened() {
    return this.audio !== null;
  }

  setMuted(muted) {
    this.page.w._wh_sound_muted(muted ? 1 : 0);
  }
}
