#!/usr/bin/env python3
"""Start-up in a real window under Xvfb, beside a bare SDL window in the same run.

For a returning player (the files of an earlier start, today's daily reward
already claimed), each run measures from the process start:
  - the splash screen's first present (the first present of a drawn frame),
  - the log's "entering the game",
  - the song list's first present (the first drawn present after that line),
and, alternating with the game's runs, a bare SDL window's first present (same
size and renderer flags, cleared once). Presents are timed by a preloaded shim
(present_times.c); the game's log lines by their time stamps. Prints each run
and the medians.

  bench/window/start_up_window.py [--game build/tilefall ...] [--assets assets] [--runs 5]
"""
import argparse
import datetime
import os
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def compile_helpers(work):
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2"], check=True, capture_output=True,
                           text=True).stdout.split()
    shim = os.path.join(work, "present_times.so")
    bare = os.path.join(work, "bare_window")
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", shim, os.path.join(HERE, "present_times.c"), "-ldl"],
                   check=True)
    subprocess.run(["cc", "-O2", "-o", bare, os.path.join(HERE, "bare_sdl_window.c")] + flags, check=True)
    return shim, bare


def start_display(width, height):
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
                               "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


def presents(path):
    """(seconds since the epoch, drawn) of each present recorded in `path`."""
    out = []
    with open(path) as f:
        for line in f:
            ns, drawn = line.split()
            out.append((int(ns) / 1e9, drawn == "1"))
    return out


def log_time(line, day):
    """The epoch seconds of a log line's "HH:MM:SS.mmm" stamp on `day` (local time)."""
    stamp = datetime.datetime.strptime(line[:12], "%H:%M:%S.%f").time()
    return datetime.datetime.combine(day, stamp).timestamp()


def run(command, env, timeout=60):
    started = time.time()
    result = subprocess.run(command, env=env, capture_output=True, text=True, timeout=timeout)
    return started, result


def bare_first_present(bare, shim, env, work):
    times = os.path.join(work, "bare.times")
    started, result = run([bare, "--once"], dict(env, LD_PRELOAD=shim, PRESENT_TIMES=times))
    if result.returncode != 0:
        raise RuntimeError("the bare window failed: " + result.stderr)
    return presents(times)[0][0] - started


def game_run(game, assets, data_dir, shim, env, work, frames):
    times = os.path.join(work, "game.times")
    command = [game, "--assets", assets, "--data-dir", data_dir, "--frames", str(frames), "--no-focus-pause"]
    started, result = run(command, dict(env, LD_PRELOAD=shim, PRESENT_TIMES=times))
    if result.returncode != 0:
        raise RuntimeError("the game failed: " + result.stderr[-2000:])
    drawn = [t for t, d in presents(times) if d]
    day = datetime.datetime.fromtimestamp(started).date()
    entering = [log_time(l, day) for l in result.stderr.splitlines() if "entering the game" in l]
    if not drawn or not entering:
        raise RuntimeError("no drawn frame or no entry into the game:\n" + result.stderr[-2000:])
    # The log's stamp is cut to the millisecond: presents of the frame that opens
    # the song list come at least that much later.
    entered = entering[0] + 0.001
    song_list = next((t for t in drawn if t >= entered), None)
    return {
        "splash": drawn[0] - started,
        "entering": entering[0] - started,
        "song_list": (song_list - started) if song_list else float("nan"),
    }


def prepare_returning_player(game, assets, data_dir, env):
    # A first start writes the player's files; then today's reward is marked claimed.
    run([game, "--headless", "--assets", assets, "--data-dir", data_dir, "--frames", "300"], env)
    now = datetime.datetime.now().strftime("%Y-%m-%dT%H:%M:%S")
    with sqlite3.connect(os.path.join(data_dir, "prefs.sqlite")) as db:
        db.execute("INSERT INTO prefs (key, type, value) VALUES ('DailyReward', 2, ?) "
                   "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value", (now + "_0",))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", action="append", help="the game's executable; several are run in turn "
                        "(a build before and after a change, say); default build/tilefall")
    parser.add_argument("--assets", default="assets")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--frames", type=int, default=90, help="frames each game run lasts")
    args = parser.parse_args()
    games = [os.path.abspath(g) for g in (args.game or ["build/tilefall"])]
    assets = os.path.abspath(args.assets)

    work = tempfile.mkdtemp(prefix="tilefall-start-window-")
    server = None
    try:
        shim, bare = compile_helpers(work)
        server, display = start_display(600, 1000)
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        env.pop("SDL_VIDEODRIVER", None)
        data_dirs = []
        for i, game in enumerate(games):
            data_dirs.append(os.path.join(work, f"data{i}"))
            os.makedirs(data_dirs[-1])
            prepare_returning_player(game, assets, data_dirs[-1], dict(env, SDL_VIDEODRIVER="dummy"))
            # One run first, not counted: the files it reads are then cached.
            game_run(game, assets, data_dirs[-1], shim, env, work, args.frames)
        bare_first_present(bare, shim, env, work)

        bares = []
        rows = [[] for _ in games]
        for i in range(args.runs):
            bares.append(bare_first_present(bare, shim, env, work))
            line = f"run {i + 1}: bare window {bares[-1] * 1000:6.1f} ms"
            for g, game in enumerate(games):
                r = game_run(game, assets, data_dirs[g], shim, env, work, args.frames)
                rows[g].append(r)
                line += (f" | {os.path.basename(game)}: splash {r['splash'] * 1000:6.1f}, entering the game "
                         f"{r['entering'] * 1000:6.1f}, song list {r['song_list'] * 1000:6.1f}")
            print(line, flush=True)
        bare_median = statistics.median(bares)
        print(f"medians of {args.runs} runs (ms from the process start):")
        print(f"  bare SDL window, first present: {bare_median * 1000:.1f}")
        for g, game in enumerate(games):
            med = {k: statistics.median(r[k] for r in rows[g]) for k in rows[g][0]}
            print(f"  {game}: splash's first present {med['splash'] * 1000:.1f} "
                  f"({med['splash'] / bare_median:.2f} x bare), entering the game {med['entering'] * 1000:.1f}, "
                  f"song list's first present {med['song_list'] * 1000:.1f}")
    finally:
        if server:
            server.terminate()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
