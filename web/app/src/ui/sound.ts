// Move and capture sounds made in the page with the Web Audio API (no sound files), and
// the mute switch, remembered across visits.
let context: AudioContext | null = null;
let muted = localStorage.getItem('tavrik-muted') === '1';

export function isMuted(): boolean {
  return muted;
}

export function setMuted(value: boolean): void {
  muted = value;
  localStorage.setItem('tavrik-muted', value ? '1' : '0');
}

// A short knock: a move is a higher, softer one, a capture a lower, harder one.
export function playSound(kind: 'move' | 'capture'): void {
  if (muted || typeof AudioContext !== 'function') return;
  context ??= new AudioContext();
  const now = context.currentTime;
  const tone = context.createOscillator();
  const gain = context.createGain();
  const capture = kind === 'capture';
  tone.type = capture ? 'square' : 'triangle';
  tone.frequency.setValueAtTime(capture ? 180 : 520, now);
  tone.frequency.exponentialRampToValueAtTime(capture ? 90 : 300, now + 0.08);
  gain.gain.setValueAtTime(capture ? 0.25 : 0.3, now);
  gain.gain.exponentialRampToValueAtTime(0.001, now + (capture ? 0.12 : 0.08));
  tone.connect(gain).connect(context.destination);
  tone.start(now);
  tone.stop(now + 0.15);
}
