#!/usr/bin/python3
# Local SMTP server for the mail client's tests: listens on 127.0.0.1 on a
# free port (printed as "PORT n"), and writes every message it receives to
# a folder as msg-N.eml plus msg-N.json (envelope and the parsed message).
import argparse
import asyncio
import base64
import email
import email.policy
import json
import os
import sys
import warnings
import logging

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Server(SMTP):
    # The usual wording of the LOGIN challenges.
    AuthLoginUsernameChallenge = "Username:"
    AuthLoginPasswordChallenge = "Password:"


class Handler:
    def __init__(self, folder, discard):
        self.folder = folder
        self.discard = discard
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        if self.discard:
            return "250 OK"
        stem = os.path.join(self.folder, "msg-%d" % self.count)
        data = envelope.original_content
        with open(stem + ".eml", "wb") as f:
            f.write(data)
        msg = email.message_from_bytes(data, policy=email.policy.default)
        parts = []
        body = None
        for part in msg.walk():
            if part.is_multipart():
                continue
            if part.get_content_disposition() == "attachment":
                parts.append({
                    "filename": part.get_filename(),
                    "type": part.get_content_type(),
                    "data": base64.b64encode(part.get_payload(decode=True)).decode(),
                })
            elif body is None:
                body = part.get_content()
        summary = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "subject": str(msg["subject"]),
            "from": str(msg["from"]),
            "to": str(msg["to"]),
            "cc": str(msg["cc"]) if msg["cc"] else "",
            "body": body,
            "attachments": parts,
            "login": (session.auth_data.login.decode()
                      if isinstance(session.auth_data, LoginPassword) else None),
        }
        with open(stem + ".json.tmp", "w", encoding="utf-8") as f:
            json.dump(summary, f)
        os.rename(stem + ".json.tmp", stem + ".json")
        return "250 OK"


def main():
    warnings.simplefilter("ignore")
    logging.disable(logging.WARNING)
    ap = argparse.ArgumentParser()
    ap.add_argument("--folder", required=True)
    ap.add_argument("--user")
    ap.add_argument("--password")
    ap.add_argument("--discard", action="store_true", help="accept messages without keeping them")
    args = ap.parse_args()

    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login.decode() == args.user
              and auth_data.password.decode() == args.password)
        # Not handled: the server answers 535 itself on a failure.
        return AuthResult(success=ok, handled=False, auth_data=auth_data if ok else None)

    handler = Handler(args.folder, args.discard)
    kwargs = {}
    if args.user is not None:
        kwargs = dict(authenticator=authenticate, auth_required=True, auth_require_tls=False)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(loop.create_server(
        lambda: Server(handler, data_size_limit=None, **kwargs), "127.0.0.1", 0))
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    # Ends when the test closes our standard input, or kills us.
    loop.add_reader(sys.stdin, lambda: loop.stop() if not sys.stdin.buffer.read1(4096) else None)
    loop.run_forever()


if __name__ == "__main__":
    main()
