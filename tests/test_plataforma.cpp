#include "framework/plataforma.h"

#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

#ifdef __linux__

// What the child found, one bit each, as its exit status.
enum Hallazgo : int {
    SigueVolcable = 1,
    LimiteBlandoNoNulo = 2,
    LimiteDuroNoNulo = 4,
    LimiteIlegible = 8,
    LimiteSubido = 16,
    SinPuntoDePartida = 32,  // core files were already off: nothing to prove
};

// Runs in a child process, so that the test process keeps its limits and
// stays debuggable. Starts from the opposite state (dumpable, a core-size
// limit above 0), protects, then looks.
[[noreturn]] void ProtegerYComprobar() {
    rlimit limite{};
    if (getrlimit(RLIMIT_CORE, &limite) != 0) _exit(LimiteIlegible);
    limite.rlim_cur = limite.rlim_max;
    if (limite.rlim_max == 0 || setrlimit(RLIMIT_CORE, &limite) != 0 || prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 1)
        _exit(SinPuntoDePartida);

    plataforma::ProtegerSecretos();

    int hallazgos = 0;
    if (prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 0) hallazgos |= SigueVolcable;
    if (getrlimit(RLIMIT_CORE, &limite) != 0) {
        hallazgos |= LimiteIlegible;
    } else {
        if (limite.rlim_cur != 0) hallazgos |= LimiteBlandoNoNulo;
        if (limite.rlim_max != 0) hallazgos |= LimiteDuroNoNulo;
    }
    // Nothing that runs later in the process can give core files back
    // (except with the superuser's privilege).
    const rlimit otraVez{RLIM_INFINITY, RLIM_INFINITY};
    if (setrlimit(RLIMIT_CORE, &otraVez) == 0 && geteuid() != 0) hallazgos |= LimiteSubido;
    _exit(hallazgos);
}

TEST(Plataforma, ProtegerSecretosQuitaVolcadosYDepuracion) {
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) ProtegerYComprobar();

    int estado = 0;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado)) << "the child ended by signal " << WTERMSIG(estado);
    const int hallazgos = WEXITSTATUS(estado);
    if (hallazgos == SinPuntoDePartida) GTEST_SKIP() << "core files are off for this process already";
    EXPECT_EQ(hallazgos & SigueVolcable, 0) << "the process is still dumpable";
    EXPECT_EQ(hallazgos & LimiteIlegible, 0) << "getrlimit failed";
    EXPECT_EQ(hallazgos & LimiteBlandoNoNulo, 0) << "the soft core-size limit is not 0";
    EXPECT_EQ(hallazgos & LimiteDuroNoNulo, 0) << "the hard core-size limit is not 0";
    EXPECT_EQ(hallazgos & LimiteSubido, 0) << "the core-size limit could be raised again";

    // The test process itself was left as it was.
    EXPECT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 1);
}

#else

TEST(Plataforma, ProtegerSecretosQuitaVolcadosYDepuracion) {
    plataforma::ProtegerSecretos();  // must at least be harmless
    GTEST_SKIP() << "core files and dumpability are checked on Linux only";
}

#endif

}  // namespace
