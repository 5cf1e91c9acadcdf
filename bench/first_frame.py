#!/usr/bin/env python3
"""Start-up to the first frame of the headless program, as a user of a script sees it: the time
from starting the process to the first line the script prints after the first frame (the
program's output goes through a terminal, so the line arrives when it is written).
    bench/first_frame.py build/release/varnel samples/torus.3ds 11
"""
import os
import pty
import statistics
import sys
import tempfile
import time


def main():
    program, object_file, runs = sys.argv[1], sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 11
    with tempfile.NamedTemporaryFile('w', suffix='.txt', delete=False) as script:
        script.write('state "rotary"\nquit\n')
    times = []
    for _ in range(runs):
        start = time.monotonic()
        pid, fd = pty.fork()
        if pid == 0:
            os.execv(program, [program, '--headless', '--seed', '1', '--script', script.name, object_file])
        seen = b''
        while b'rotary=' not in seen:
            seen += os.read(fd, 1024)
        times.append((time.monotonic() - start) * 1000)
        try:
            while os.read(fd, 1024):
                pass
        except OSError:
            pass
        os.waitpid(pid, 0)
    os.unlink(script.name)
    times.sort()
    print(f'{os.path.basename(object_file)}: median {statistics.median(times):.1f} ms, '
          f'min {times[0]:.1f}, max {times[-1]:.1f} ({runs} runs)')


if __name__ == '__main__':
    main()
