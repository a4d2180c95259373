// Reading the engine's info lines.

// The engine writes three kinds of info line: "info currmove M currmovenumber N depth D"
// before each root move, a root line "info  depth D seldepth L score ... nodes K pv ..." when
// a root move changes the best line (K counts root moves, not nodes), and after each
// iteration "info  nps N depth D seldepth L score ... nodes N pv ...".
export function parseInfo(line) {
  const words = line.split(' ').filter(word => word !== '');
  if (words[0] !== 'info') return null;
  const info = { kind: 'root' };
  for (let i = 1; i < words.length; i++) {
    const word = words[i];
    if (word === 'pv') {
      info.pv = words.slice(i + 1);
      break;
    }
    if (word === 'score' && (words[i + 1] === 'cp' || words[i + 1] === 'mate')) {
      info.score = { [words[i + 1]]: Number(words[i + 2]) };
      i += 2;
    } else if (word === 'currmove') {
      info.kind = 'currmove';
      info.currmove = words[++i];
    } else if (['nps', 'depth', 'seldepth', 'nodes', 'currmovenumber'].includes(word)) {
      info[word] = Number(words[++i]);
      if (word === 'nps') info.kind = 'iteration';
    }
  }
  return info;
}
