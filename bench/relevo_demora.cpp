/*
 * Relays loopback TCP connections with a fixed delay, all on one QThread. A QTcpServer there hands
 * each accepted socket to an Enlace, which connects to the destination port and pairs two Sentido
 * objects, one per direction. Each Sentido queues what it reads with a release time, and a
 * single-shot timer writes the chunks when they are due. The constructor blocks on a promise until
 * the thread reports its port; the destructor stops the thread, whose finished handler deletes the
 * server and with it every live Enlace.
 */
#include "bench/relevo_demora.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <deque>
#include <future>
#include <stdexcept>

namespace {

// One direction of one relayed connection: what `desde` sends is written to
// `hacia` once its delay has passed. Chunks leave in the order they came.
class Sentido : public QObject {
public:
    Sentido(QTcpSocket* desde, QTcpSocket* hacia, qint64 demoraNs, QObject* padre)
        : QObject(padre), desde_(desde), hacia_(hacia), demoraNs_(demoraNs) {
        reloj_.start();
        temporizador_.setSingleShot(true);
        temporizador_.setTimerType(Qt::PreciseTimer);
        connect(&temporizador_, &QTimer::timeout, this, [this] { Entregar(); });
        connect(desde_, &QTcpSocket::readyRead, this, [this] { Recibir(); });
    }

    // Reads what the other end may have sent before the signals were connected.
    void Recibir() {
        const QByteArray datos = desde_->readAll();
        if (datos.isEmpty()) return;
        // Each chunk's release time is its arrival plus the same delay, so the queue stays sorted
        // by release time and only its front needs the timer.
        pendientes_.push_back({reloj_.nsecsElapsed() + demoraNs_, datos});
        if (!temporizador_.isActive()) Programar();
    }

    bool Vacio() const { return pendientes_.empty(); }

private:
    struct Trozo {
        qint64 salidaNs;
        QByteArray datos;
    };

    void Programar() {
        if (pendientes_.empty()) return;
        const qint64 faltaNs = pendientes_.front().salidaNs - reloj_.nsecsElapsed();
        // The wait is rounded up to whole milliseconds so the timer never fires before the front
        // chunk is due: 1,500,000 ns left gives 2 ms.
        temporizador_.start(faltaNs <= 0 ? 0 : static_cast<int>((faltaNs + 999'999) / 1'000'000));
    }

    void Entregar() {
        const qint64 ahora = reloj_.nsecsElapsed();
        while (!pendientes_.empty() && pendientes_.front().salidaNs <= ahora) {
            // hacia_ is a QPointer, so once the other socket is deleted the due chunks are dropped
            // rather than written.
            if (hacia_) hacia_->write(pendientes_.front().datos);
            pendientes_.pop_front();
        }
        Programar();
    }

    QPointer<QTcpSocket> desde_;
    QPointer<QTcpSocket> hacia_;
    qint64 demoraNs_;
    QElapsedTimer reloj_;
    QTimer temporizador_;
    std::deque<Trozo> pendientes_;
};

// One client connection and its connection to the server; when either side
// closes, the other is closed too.
class Enlace : public QObject {
public:
    Enlace(QTcpSocket* cliente, quint16 puertoDestino, qint64 demoraNs, QObject* padre)
        : QObject(padre), cliente_(cliente), servidor_(new QTcpSocket(this)) {
        cliente_->setParent(this);
        for (QTcpSocket* lado : {cliente_, servidor_}) {
            lado->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            connect(lado, &QTcpSocket::disconnected, this, [this] { Cerrar(); });
            connect(lado, &QTcpSocket::errorOccurred, this, [this] { Cerrar(); });
        }
        idaAlServidor_ = new Sentido(cliente_, servidor_, demoraNs, this);
        vueltaAlCliente_ = new Sentido(servidor_, cliente_, demoraNs, this);
        // What the client sends before the server answers waits in the
        // client's buffer; it is read once the server connection is up.
        connect(servidor_, &QTcpSocket::connected, this, [this] { idaAlServidor_->Recibir(); });
        servidor_->connectToHost(QHostAddress::LocalHost, puertoDestino);
    }

private:
    void Cerrar() {
        // Both disconnected and errorOccurred can fire, from either socket. The flag lets only the
        // first call close both sides, and deleteLater defers the deletion until control leaves
        // the signal that called it.
        if (cerrado_) return;
        cerrado_ = true;
        cliente_->disconnectFromHost();
        servidor_->disconnectFromHost();
        deleteLater();
    }

    QTcpSocket* cliente_;
    QTcpSocket* servidor_;
    Sentido* idaAlServidor_ = nullptr;
    Sentido* vueltaAlCliente_ = nullptr;
    bool cerrado_ = false;
};

}  // namespace

struct RelevoDemora::Hilo {
    QThread hilo;
    QTcpServer* escucha = nullptr;
    quint16 puerto = 0;
};

RelevoDemora::RelevoDemora(quint16 puertoDestino, double demoraMs) : hilo_(std::make_unique<Hilo>()) {
    const qint64 demoraNs = static_cast<qint64>(demoraMs * 1e6);
    std::promise<quint16> puerto;
    std::future<quint16> puertoListo = puerto.get_future();
    Hilo* h = hilo_.get();
    // With no context object the lambda runs directly in the thread that emits started, the new
    // one, so the server and every socket it creates belong to that thread. The captured promise
    // reference stays valid because the constructor waits for its value below.
    QObject::connect(&h->hilo, &QThread::started, [h, &puerto, puertoDestino, demoraNs] {
        h->escucha = new QTcpServer;
        QObject::connect(h->escucha, &QTcpServer::newConnection, h->escucha, [h, puertoDestino, demoraNs] {
            while (QTcpSocket* cliente = h->escucha->nextPendingConnection())
                new Enlace(cliente, puertoDestino, demoraNs, h->escucha);
        });
        // Port 0 asks the system for a free port; a 0 sent back means listen failed.
        puerto.set_value(h->escucha->listen(QHostAddress::LocalHost, 0) ? h->escucha->serverPort() : 0);
    });
    QObject::connect(&h->hilo, &QThread::finished, [h] {
        delete h->escucha;
        h->escucha = nullptr;
    });
    h->hilo.start();
    h->puerto = puertoListo.get();
    if (h->puerto == 0) {
        h->hilo.quit();
        h->hilo.wait();
        throw std::runtime_error("the delay relay cannot listen on 127.0.0.1");
    }
}

RelevoDemora::~RelevoDemora() {
    hilo_->hilo.quit();
    hilo_->hilo.wait();
}

quint16 RelevoDemora::Puerto() const {
    return hilo_->puerto;
}
