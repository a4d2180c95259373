// Reading the engine's lines: info lines and the options its `uci` answer lists. For the
// package's API and for the page.

const NUMBERS = ['depth', 'seldepth', 'multipv', 'nodes', 'nps', 'hashfull', 'time', 'currmovenumber', 'tbhits'];

// An info line as an object: numbers as numbers, `score` as { cp } or { mate } (with
// `bound` 'lower' or 'upper' when the line says so), `pv` as an array of moves, `string`
// the rest of an `info string` line. Null for a line that is not an info line.
export function parseInfo(line) {
  const words = line.split(' ').filter(word => word !== '');
  if (words[0] !== 'info') return null;
  const info = {};
  for (let i = 1; i < words.length; i++) {
    const word = words[i];
    if (word === 'pv') {
      info.pv = words.slice(i + 1);
      break;
    }
    if (word === 'string') {
      info.string = words.slice(i + 1).join(' ');
      break;
    }
    if (word === 'score' && (words[i + 1] === 'cp' || words[i + 1] === 'mate')) {
      info.score = { [words[i + 1]]: Number(words[i + 2]) };
      i += 2;
      if (words[i + 1] === 'lowerbound' || words[i + 1] === 'upperbound') info.score.bound = words[++i].slice(0, 5);
    } else if (word === 'currmove') {
      info.currmove = words[++i];
    } else if (NUMBERS.includes(word)) {
      info[word] = Number(words[++i]);
    }
  }
  return info;
}

// An `option name N type T default D min A max B` line as { name, type, default, min, max },
// or null.
export function parseOption(line) {
  const match = /^option name (.+?) type (\S+)(.*)$/.exec(line.trim());
  if (!match) return null;
  const option = { name: match[1], type: match[2] };
  const rest = match[3];
  const field = key => new RegExp(`\\b${key} (\\S+)`).exec(rest)?.[1];
  const dflt = field('default');
  if (dflt !== undefined) option.default = dflt;
  for (const key of ['min', 'max']) if (field(key) !== undefined) option[key] = Number(field(key));
  return option;
}
