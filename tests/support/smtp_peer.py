#!/usr/bin/env python3
"""The mail server of the mail tests: SMTP with TLS from the first byte on a free loopback port,
one account, and every message it accepts saved in a folder as NNNN.json (envelope, raw bytes and
the parts as Python's mail parser reads them). Prints "listening on 127.0.0.1:PORT" when ready;
SIGTERM ends it."""

import argparse
import asyncio
import base64
import email
import email.policy
import json
import os
import signal
import ssl

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Recorder:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        content = envelope.original_content
        mail = email.message_from_bytes(content, policy=email.policy.default)
        record = {
            "mailFrom": envelope.mail_from,
            "recipients": envelope.rcpt_tos,
            "content": base64.b64encode(content).decode("ascii"),
            "subject": str(mail["Subject"] or ""),
            "from": str(mail["From"] or ""),
            "to": str(mail["To"] or ""),
            "contentType": mail.get_content_type(),
            "parts": [describe(part) for part in mail.walk() if not part.is_multipart()],
        }
        path = os.path.join(self.folder, "%04d.json" % self.count)
        # Written whole before the reply, so the sender finds it as soon as it is told "250".
        with open(path + ".part", "w", encoding="utf-8") as file:
            json.dump(record, file, ensure_ascii=False)
        os.replace(path + ".part", path)
        return "250 OK"


def describe(part):
    payload = part.get_payload(decode=True) or b""
    description = {
        "contentType": part.get_content_type(),
        "charset": part.get_content_charset() or "",
        "transferEncoding": str(part.get("Content-Transfer-Encoding", "")),
        "fileName": part.get_filename() or "",
        "data": base64.b64encode(payload).decode("ascii"),
    }
    if part.get_content_maintype() == "text":
        description["text"] = part.get_content()
    return description


def account_check(user, password):
    def check(server, session, envelope, mechanism, auth_data):
        accepted = (
            isinstance(auth_data, LoginPassword)
            and auth_data.login == user.encode()
            and auth_data.password == password.encode()
        )
        # Not "handled": aiosmtpd then answers a refusal with 535 itself.
        return AuthResult(success=accepted, handled=False)

    return check


async def serve(arguments):
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(arguments.certificate, arguments.key)
    recorder = Recorder(arguments.folder)
    check = account_check(arguments.user, arguments.password)

    def session():
        # The TLS is the listener's, which aiosmtpd does not see; the login is still required.
        return SMTP(
            recorder,
            hostname="localhost",
            authenticator=check,
            auth_required=True,
            auth_require_tls=False,
        )

    loop = asyncio.get_running_loop()
    # Port 0 and the port read back: no race with another test for a free port.
    server = await loop.create_server(session, host="127.0.0.1", port=0, ssl=context)
    stopped = asyncio.Event()
    loop.add_signal_handler(signal.SIGTERM, stopped.set)
    print("listening on 127.0.0.1:%d" % server.sockets[0].getsockname()[1], flush=True)
    await stopped.wait()
    server.close()
    await server.wait_closed()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--certificate", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    asyncio.run(serve(parser.parse_args()))


if __name__ == "__main__":
    main()
