#!/usr/bin/env python3
"""Prints every figure the issues set as a goal (bench/goals.txt) beside its goal, from the
results tools/figures.sh gathered: the benchmark suite's JSON, bench/startup.sh's and
bench/memory.sh's rows and the soak's report. Standard library only."""
import argparse
import json
import os
import re
import sys

TIME_UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def read_goals(path):
    goals = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = [p.strip() for p in line.split("|")]
            if len(parts) != 4:
                sys.exit(f"{path}:{number}: expected 'issue | figure | where | goal', got: {line}")
            goals.append(dict(zip(("issue", "figure", "where", "goal"), parts)))
    return goals


def read_benchmarks(path):
    """Each benchmark's run name -> the whole entry (its real time, unit and counters)."""
    if not path or not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        document = json.load(f)
    runs = {}
    for b in document.get("benchmarks", []):
        if b.get("run_type", "iteration") != "iteration" or b.get("error_occurred") or "real_time" not in b:
            continue  # an aggregate, or a benchmark that could not run here
        runs[b["name"]] = b
        runs.setdefault(b.get("run_name", b["name"]), b)
    return runs


def read_labelled_rows(path, measure, unit):
    """Rows "<run> (<goal>)   <measure>  N <unit>" of a script's report, by run."""
    rows = {}
    if path and os.path.exists(path):
        pattern = re.compile(r"^(.*?)\s+\([^)]*\)\s+" + re.escape(measure) + r"\s+([0-9.]+) " + re.escape(unit))
        with open(path, encoding="utf-8") as f:
            for line in f:
                m = pattern.match(line)
                if m:
                    rows[m.group(1)] = (float(m.group(2)), unit)
    return rows


def read_startup(path):
    # "<run> (<goal>)   first round frame  N ms   whole process  M ms"
    return read_labelled_rows(path, "first round frame", "ms")


def read_memory(path):
    # "<run> (<goal>)   peak resident  N MB"
    return read_labelled_rows(path, "peak resident", "MB")


def read_soak(report_path, leaks_path):
    soak = {}
    if report_path and os.path.exists(report_path):
        with open(report_path, encoding="utf-8") as f:
            m = re.search(r"growth ([-+][0-9.]+) %", f.read())
            if m:
                soak["growth"] = (float(m.group(1)), "%")
    if leaks_path and os.path.exists(leaks_path):
        with open(leaks_path, encoding="utf-8") as f:
            text = f.read()
        if "rounds " in text:  # the run got to its end, where the sanitizer looks for leaks
            soak["leaks"] = (len(re.findall(r"^(Direct|Indirect) leak", text, re.M)), "")
    return soak


def benchmark_value(runs, spec, want_unit):
    name, _, counter = spec.partition("@")
    run = runs.get(name)
    if run is None:
        return None
    if counter:
        return (run[counter], want_unit) if counter in run else None
    unit = run.get("time_unit", "ns")
    seconds = run["real_time"] * TIME_UNITS[unit]
    shown = want_unit if want_unit in TIME_UNITS else unit
    return seconds / TIME_UNITS[shown], shown


def measured(where, goal_unit, results):
    kind, _, spec = where.partition(":")
    if kind == "bench":
        return benchmark_value(results["bench"], spec, goal_unit)
    if kind == "startup":
        return results["startup"].get(spec)
    if kind == "memory":
        return results["memory"].get(spec)
    if kind == "soak":
        return results["soak"].get(spec)
    return None


def judge(goal, results):
    """(target text, compare) where compare(value, unit) says whether the goal is met."""
    m = re.match(r"^(<=|>=)\s*(.+)$", goal)
    if not m:
        sys.exit(f"a goal must start with <= or >=: {goal}")
    sign, rest = m.groups()
    better = (lambda v, t: v <= t) if sign == "<=" else (lambda v, t: v >= t)
    if rest.startswith("bench:"):
        # "bench:<name> +5%": no slower than that one by more than the margin (one run's noise).
        other, _, margin = rest.partition(" ")
        share = float(margin.strip().strip("+%")) / 100.0 if margin.strip() else 0.0
        scaled = (lambda v, t: v <= t * (1 + share)) if sign == "<=" else (lambda v, t: v >= t * (1 - share))
        return sign, other, (f" {margin.strip()}" if margin.strip() else ""), scaled
    number = re.match(r"^([-+0-9.eE]+)\s*(\S*)$", rest)
    if not number:
        sys.exit(f"a goal is a number and its unit: {goal}")
    return sign, float(number.group(1)), number.group(2), better


def fmt(value, unit):
    text = f"{value:.3g}" if abs(value) < 1000 else f"{value:.0f}"
    return f"{text} {unit}".strip()


def rows(goals, results):
    for g in goals:
        sign, target, unit, better = judge(g["goal"], results)
        if isinstance(target, str):  # no slower than another benchmark
            other = measured(target, None, results)
            value = measured(g["where"], other[1] if other else None, results)
            goal_text = f"{sign} {fmt(*other)}{unit} ({target[6:]})" if other else f"{sign} {target[6:]}"
            if value is None or other is None:
                yield g, "not measured", goal_text, ""
            else:
                yield g, fmt(*value), goal_text, "met" if better(value[0], other[0]) else "MISSED"
            continue
        value = measured(g["where"], unit, results)
        goal_text = f"{sign} {fmt(target, unit)}"
        if value is None:
            yield g, "not measured", goal_text, ""
        else:
            yield g, fmt(*value), goal_text, "met" if better(value[0], target) else "MISSED"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--goals", required=True)
    parser.add_argument("--bench")
    parser.add_argument("--startup")
    parser.add_argument("--memory")
    parser.add_argument("--soak")
    parser.add_argument("--leaks")
    args = parser.parse_args()
    results = {
        "bench": read_benchmarks(args.bench),
        "startup": read_startup(args.startup),
        "memory": read_memory(args.memory),
        "soak": read_soak(args.soak, args.leaks),
    }
    table = [("issue", "figure", "measured", "goal", "")] + [
        (g["issue"], g["figure"], value, goal, verdict) for g, value, goal, verdict in rows(read_goals(args.goals), results)
    ]
    widths = [max(len(r[i]) for r in table) for i in range(5)]
    for i, r in enumerate(table):
        print("  ".join(cell.ljust(w) for cell, w in zip(r, widths)).rstrip())
        if i == 0:
            print("  ".join("-" * w for w in widths))
    missed = sum(1 for r in table[1:] if r[4] == "MISSED")
    print(f"\n{len(table) - 1} figures: {sum(1 for r in table[1:] if r[4] == 'met')} met, {missed} missed, "
          f"{sum(1 for r in table[1:] if r[2] == 'not measured')} not measured")


if __name__ == "__main__":
    main()
