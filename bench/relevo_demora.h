#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

// A loopback TCP relay that delays everything it carries by a fixed time in
// each direction, so that a program on this machine meets a server as if it
// stood across a LAN or a VPN. It listens on 127.0.0.1 (a free port, chosen
// when it starts) and relays each connection to 127.0.0.1:`puertoDestino`,
// bytes in their order, each chunk leaving `demoraMs` after it arrived. It
// runs on a thread of its own until it is destroyed.
class RelevoDemora {
public:
    RelevoDemora(quint16 puertoDestino, double demoraMs);
    ~RelevoDemora();
    RelevoDemora(const RelevoDemora&) = delete;
    RelevoDemora& operator=(const RelevoDemora&) = delete;

    // The port it listens on.
    quint16 Puerto() const;

private:
    struct Hilo;
    std::unique_ptr<Hilo> hilo_;
};
