"""Strength figures from a match score, with the usual logistic model: the Elo difference
and its 95 % margin, the likelihood of superiority and the draw ratio; and the sequential
probability ratio test (SPRT) that can end a match once its result is clear."""
import math

Z95 = 1.959963984540054  # two-sided 95 % quantile of the normal distribution
UNBOUNDED = "unbounded"


def elo_from_score(score):
    """Elo difference for an expected score in [0, 1]; infinite at 0 and 1."""
    if score <= 0.0:
        return -math.inf
    if score >= 1.0:
        return math.inf
    return -400.0 * math.log10(1.0 / score - 1.0) + 0.0  # + 0.0: an even score is 0, not -0


def score_from_elo(elo):
    return 1.0 / (1.0 + 10.0 ** (-elo / 400.0))


def score_moments(wins, draws, losses):
    """(games, mean score per game, variance of one game's score)."""
    n = wins + draws + losses
    mean = (wins + draws / 2) / n
    variance = (wins * (1 - mean) ** 2 + draws * (0.5 - mean) ** 2 + losses * mean ** 2) / n
    return n, mean, variance


def strength(wins, draws, losses):
    """Elo (number, or "+inf"/"-inf" when one side scored everything), its 95 % margin (number,
    or "unbounded" when the interval reaches a score of 0 or 1 or the results show no spread at
    all), the likelihood of superiority of the first engine and the draw ratio, both in [0, 1].
    None for all four when no game was played."""
    if wins + draws + losses == 0:
        return {"elo": None, "elo_margin": None, "los": None, "draw_ratio": None}
    n, mean, variance = score_moments(wins, draws, losses)
    elo = elo_from_score(mean)
    spread = Z95 * math.sqrt(variance / n)
    low, high = mean - spread, mean + spread
    if variance == 0.0 or low <= 0.0 or high >= 1.0:
        margin = UNBOUNDED
    else:
        margin = (elo_from_score(high) - elo_from_score(low)) / 2
    decisive = wins + losses
    los = 0.5 if decisive == 0 else 0.5 * (1.0 + math.erf((wins - losses) / math.sqrt(2.0 * decisive)))
    return {"elo": elo if math.isfinite(elo) else ("+inf" if elo > 0 else "-inf"),
            "elo_margin": margin, "los": los, "draw_ratio": draws / n}


def strength_text(figures):
    if figures["elo"] is None:
        return "elo difference: no games"
    elo, margin = figures["elo"], figures["elo_margin"]
    elo_text = elo if isinstance(elo, str) else f"{elo:+.1f}"
    margin_text = "unbounded" if margin == UNBOUNDED else f"{margin:.1f}"
    return (f"elo difference {elo_text} +/- {margin_text} (95 %), likelihood of superiority "
            f"{100 * figures['los']:.1f} %, draw ratio {100 * figures['draw_ratio']:.1f} %")


class Sprt:
    """H0: the Elo difference is elo0; H1: it is elo1. The log-likelihood ratio uses the normal
    approximation of the score per game; it stays 0 while the results show no spread."""

    def __init__(self, elo0, elo1, alpha=0.05, beta=0.05):
        if elo0 >= elo1:
            raise ValueError(f"--sprt needs ELO0 < ELO1, got {elo0:g} and {elo1:g}")
        self.elo0, self.elo1, self.alpha, self.beta = elo0, elo1, alpha, beta
        self.lower = math.log(beta / (1 - alpha))
        self.upper = math.log((1 - beta) / alpha)
        self.verdict, self.decided_after = None, None

    def llr(self, wins, draws, losses):
        if wins + draws + losses == 0:
            return 0.0
        n, mean, variance = score_moments(wins, draws, losses)
        if variance == 0.0:
            return 0.0
        s0, s1 = score_from_elo(self.elo0), score_from_elo(self.elo1)
        return n * (s1 - s0) * (2 * mean - s0 - s1) / (2 * variance)

    def update(self, wins, draws, losses):
        """Records the first crossing of a bound; True once the test has decided."""
        if self.verdict is None:
            llr = self.llr(wins, draws, losses)
            if llr >= self.upper or llr <= self.lower:
                self.verdict = "H1" if llr >= self.upper else "H0"
                self.decided_after = wins + draws + losses
        return self.verdict is not None

    def summary(self, wins, draws, losses):
        return {"elo0": self.elo0, "elo1": self.elo1, "alpha": self.alpha, "beta": self.beta,
                "llr": self.llr(wins, draws, losses), "lower_bound": self.lower, "upper_bound": self.upper,
                "verdict": self.verdict, "decided_after_games": self.decided_after}


def sprt_text(s):
    verdict = ("no bound crossed" if s["verdict"] is None else
               f"{s['verdict']} accepted after {s['decided_after_games']} games")
    return (f"sprt elo0 {s['elo0']:g} elo1 {s['elo1']:g} (alpha {s['alpha']:g}, beta {s['beta']:g}): "
            f"llr {s['llr']:.2f}, bounds {s['lower_bound']:.2f} / {s['upper_bound']:.2f}; {verdict}")


def table_cells(summary):
    """A match summary (the runner's JSON) as the cells of a results table: games, W / D / L,
    score, Elo difference, its 95 % margin, and the faults of each engine."""
    s, f = summary, summary["strength"]
    elo = f["elo"] if isinstance(f["elo"], str) else f"{f['elo']:+.0f}"
    margin = f["elo_margin"] if isinstance(f["elo_margin"], str) else f"± {f['elo_margin']:.0f}"
    ours, its = (sum(v[e] for v in s["failures"].values()) for e in ("engine1", "engine2"))
    return (str(s["games"]), f"{s['wins']} / {s['draws']} / {s['losses']}",
            f"{100 * s['points'] / s['games']:.1f} %", elo, margin, f"{ours} / {its}")
