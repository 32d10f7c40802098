"""A proxy before a vorlane-server that can lose replies or let the server be unreachable, and the operator's view."""
import base64
import gzip
import json
import socket
import struct
import threading
import urllib.request


def operator_get(server, path):
    """A node of a `drive.Server`, as its operator reads it."""
    request = urllib.request.Request(f"{server.url}/db/{path}.json", headers={"Authorization": f"Bearer {server.TOKEN}"})
    with urllib.request.urlopen(request, timeout=10) as answer:
        return json.loads(answer.read())


def operator_document(server, path, fields=None):
    """A document of a `drive.Server`, as its operator reads it, or writes it first when `fields` are given."""
    data = None if fields is None else json.dumps(fields).encode()
    request = urllib.request.Request(f"{server.url}/docs/{path}.json", data=data, method="GET" if data is None else "PUT",
                                     headers={"Authorization": f"Bearer {server.TOKEN}"})
    with urllib.request.urlopen(request, timeout=10) as answer:
        return json.loads(answer.read())


class Proxy:
    """Passes every connection of the devices on to the server.

    `lose_reply` names an op and a path prefix, or the prefix of a function's name: the first request that matches
    reaches the server, and then the
    connection is cut before its reply. `lose_request` names an op and a path, or a function's name: the first request
    for exactly that never reaches the server, and the connection stays. `down` makes the server unreachable."""

    def __init__(self, server):
        self.port = int(server.url.rsplit(":", 1)[1])
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.url = f"http://127.0.0.1:{self.listener.getsockname()[1]}"
        self.lose_reply = None
        self.lose_request = None
        self.lost = []
        self._down = False
        self._open = set()
        self._lock = threading.Lock()
        threading.Thread(target=self._accept, daemon=True).start()

    @property
    def down(self):
        return self._down

    @down.setter
    def down(self, down):
        self._down = down
        if down:
            with self._lock:
                for connection in list(self._open):
                    _close(connection)

    def _accept(self):
        while True:
            device, _ = self.listener.accept()
            if self._down:
                _close(device)
                continue
            try:
                server = socket.create_connection(("127.0.0.1", self.port))
            except OSError:
                _close(device)
                continue
            with self._lock:
                self._open.update((device, server))
            muted = threading.Event()
            threading.Thread(target=self._upstream, args=(device, server, muted), daemon=True).start()
            threading.Thread(target=self._downstream, args=(server, device, muted), daemon=True).start()

    def _upstream(self, device, server, muted):
        reader = device.makefile("rb")
        try:
            head = _read_head(reader)
            server.sendall(head)
            if b"upgrade: websocket" not in head.lower():
                _pump(reader, server)
                return
            while frame := _read_frame(reader):
                raw, message = frame
                if self._is_dropped(message):
                    continue
                server.sendall(raw)
                if self._is_lost(message):
                    muted.set()
                    threading.Timer(0.5, lambda: (_close(device), _close(server))).start()
                    return
        except OSError:
            pass
        finally:
            self._forget(device, server)

    def _downstream(self, server, device, muted):
        try:
            while data := server.recv(65536):
                if not muted.is_set():
                    device.sendall(data)
        except OSError:
            pass
        finally:
            self._forget(device, server)

    def _is_dropped(self, message):
        if not self.lose_request or message is None:
            return False
        if (message.get("op"), message.get("path", message.get("name"))) != self.lose_request:
            return False
        self.lose_request = None
        self.lost.append(message)
        return True

    def _is_lost(self, message):
        if not self.lose_reply or message is None:
            return False
        op, prefix = self.lose_reply
        if message.get("op") != op or not str(message.get("path", message.get("name", ""))).startswith(prefix):
            return False
        self.lose_reply = None
        self.lost.append(message)
        return True

    def _forget(self, *connections):
        for connection in connections:
            _close(connection)
            with self._lock:
                self._open.discard(connection)


def _close(connection):
    try:
        connection.shutdown(socket.SHUT_RDWR)
    except OSError:
        pass
    connection.close()


def _read_head(reader):
    head = b""
    while not head.endswith(b"\r\n\r\n"):
        line = reader.readline()
        if not line:
            raise OSError("closed")
        head += line
    return head


def _pump(reader, destination):
    while data := reader.read1(65536):
        destination.sendall(data)


def _read_exactly(reader, count):
    data = reader.read(count)
    if len(data) < count:
        raise OSError("closed")
    return data


def _read_frame(reader):
    """One WebSocket frame from a device: its bytes as sent, and the JSON message it carries, if it is one."""
    start = _read_exactly(reader, 2)
    length = start[1] & 0x7F
    extended = b""
    if length == 126:
        extended = _read_exactly(reader, 2)
        length = struct.unpack(">H", extended)[0]
    elif length == 127:
        extended = _read_exactly(reader, 8)
        length = struct.unpack(">Q", extended)[0]
    mask = _read_exactly(reader, 4) if start[1] & 0x80 else b""
    payload = _read_exactly(reader, length)
    text = bytes(byte ^ mask[index % 4] for index, byte in enumerate(payload)) if mask else payload
    try:
        message = json.loads(text) if start[0] & 0x0F == 1 else None
    except ValueError:
        message = None
    return start + extended + mask + payload, message if isinstance(message, dict) else None


def saved_preferences(node):
    """The text preferences of a save node, as its snapshot holds them."""
    payload = node["payload"]
    if payload.startswith("GZ:"):
        payload = gzip.decompress(base64.b64decode(payload[3:])).decode()
    return json.loads(payload)["strPrefs"]


def saved_account(node):
    """The gold and diamonds of a save node, as its snapshot holds them."""
    preferences = saved_preferences(node)
    return {"gold": int(preferences.get("Local_Gold", 0)), "diamonds": int(preferences.get("Local_Dia", 0))}


def saved_mails(node):
    """The ids of the mails in a save node's mailbox."""
    return {mail.get("_id") for mail in json.loads(saved_preferences(node).get("Local_MailList") or "[]")}

