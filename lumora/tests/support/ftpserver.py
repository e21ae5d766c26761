#!/usr/bin/python3
"""FTP server for the tests: serves one user with a home folder on 127.0.0.1.

Prints "PORT <n>" once it listens and ends when its standard input closes,
so it never outlives the test program that started it, even after a crash.

Test knobs:
  --cut NAME         RETR of NAME sends half the file, then drops the session
                     without a final reply (a transfer cut off midway).
  --fake-name NAME   adds NAME to every name listing without a file behind it
                     (a server that reports names it should not).
  --no-rest          the server knows no REST (no resume).
  --cut-uploads      every STOR takes one small block of the data, then the
                     server drops the session (an upload cut off midway).
  --no-rename-over   RNTO refuses a name that exists already, as some servers
                     do.
"""
import argparse
import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--home", required=True)
    parser.add_argument("--cut", action="append", default=[])
    parser.add_argument("--fake-name", action="append", default=[])
    parser.add_argument("--no-rest", action="store_true")
    parser.add_argument("--cut-uploads", action="store_true")
    parser.add_argument("--no-rename-over", action="store_true")
    args = parser.parse_args()

    fake_names = list(args.fake_name)
    cut_names = set(args.cut)

    class TestFS(AbstractedFS):
        def listdir(self, path):
            return list(super().listdir(path)) + fake_names

    class CutUploadDTP(DTPHandler):
        ac_in_buffer_size = 1024

        def handle_read(self):
            super().handle_read()
            if self.receive and self.tot_bytes_received > 0 and self.cmd_channel is not None:
                self.cmd_channel.close()

        # The library calls this name, bound to its own handle_read.
        handle_read_event = handle_read

    class TestHandler(FTPHandler):
        _cut_pending = False

        def ftp_RNTO(self, path):
            if args.no_rename_over and self._rnfr and os.path.exists(path):
                self._rnfr = None
                self.respond("550 File exists.")
                return None
            return super().ftp_RNTO(path)

        def push_dtp_data(self, data, isproducer=False, file=None, cmd=None):
            if cmd == "RETR" and file is not None and os.path.basename(file.name) in cut_names:
                content = file.read()
                file.close()
                self._cut_pending = True
                return super().push_dtp_data(content[: len(content) // 2], False, None, cmd)
            return super().push_dtp_data(data, isproducer, file, cmd)

        def respond(self, resp, logfun=None):
            if self._cut_pending and resp.startswith("226"):
                self._cut_pending = False
                self.close()
                return
            if logfun is None:
                return super().respond(resp)
            return super().respond(resp, logfun)

    if args.cut_uploads:
        TestHandler.dtp_handler = CutUploadDTP
    if args.no_rest:
        TestHandler.proto_cmds = dict(FTPHandler.proto_cmds)
        del TestHandler.proto_cmds["REST"]

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.home, perm="elradfmwMT")
    TestHandler.authorizer = authorizer
    TestHandler.abstracted_fs = TestFS
    TestHandler.auth_failed_timeout = 0.05
    TestHandler.permit_foreign_addresses = False
    TestHandler.passive_ports = None

    # The library describes a transfer whose client vanished by asking its
    # closed file for a descriptor; the error that raises leaves the session
    # half closed and the server answers nobody after it. Sending with
    # sendfile is only a speed-up, and without it nothing asks.
    TestHandler.use_sendfile = False

    # Warnings only: nobody reads the log, and once the pipe behind standard
    # error is full, a server that logs every session stops serving.
    logging.basicConfig(level=logging.WARNING)
    server = FTPServer(("127.0.0.1", 0), TestHandler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)

    def watch_stdin():
        try:
            while sys.stdin.buffer.read(4096):
                pass
        finally:
            os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
