// Reading the engine's info lines and writing its scores for people.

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

// A score from the side to move's point of view. The engine counts a mate in half-moves
// (plies); people count moves, so a mate in 5 plies is a mate in 3 moves.
export function formatScore(score) {
  if (!score) return '';
  if (score.mate !== undefined) {
    const moves = Math.ceil(Math.abs(score.mate) / 2);
    if (score.mate === 0) return 'checkmated';
    return score.mate > 0 ? `mate in ${moves}` : `mated in ${moves}`;
  }
  const pawns = score.cp / 100;
  return (pawns > 0 ? '+' : pawns < 0 ? '\u2212' : '') + Math.abs(pawns).toFixed(2);
}

export function formatCount(n) {
  if (n >= 1e9) return (n / 1e9).toFixed(2) + ' G';
  if (n >= 1e6) return (n / 1e6).toFixed(2) + ' M';
  if (n >= 1e4) return (n / 1e3).toFixed(1) + ' k';
  return String(n);
}
