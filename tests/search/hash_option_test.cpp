// The Hash option through the real engine: the table really takes the memory asked for,
// "uci" shows the size in use, and a table that cannot be allocated ends the program
// cleanly with its message.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/engine_process.h"

namespace {

// Resident memory of a process in kB, from /proc; -1 when unreadable.
long MemoriaResidente(int pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string palabra;
  while (f >> palabra)
    if (palabra == "VmRSS:") {
      long kb = -1;
      f >> kb;
      return kb;
    }
  return -1;
}

std::string LineaHash(EngineProcess &motor) {
  motor.Send("uci");
  for (const std::string &l : motor.ReadUntil("uciok"))
    if (l.rfind("option name Hash ", 0) == 0) return l;
  return "";
}

TEST(OpcionHash, TableTakesTheMemoryAskedFor) {
  EngineProcess motor;
  EXPECT_EQ(LineaHash(motor), "option name Hash type spin default 16 min 2 max 2048");
  motor.Sync();
  const long inicial = MemoriaResidente(motor.Pid());
  ASSERT_GT(inicial, 0);

  motor.Send("setoption name Hash value 200");
  motor.Sync();
  const long grande = MemoriaResidente(motor.Pid());
  EXPECT_GT(grande, inicial + 150 * 1024) << "kB before " << inicial << ", after " << grande;
  EXPECT_EQ(LineaHash(motor), "option name Hash type spin default 200 min 2 max 2048");

  motor.Send("setoption name Hash value 2");
  motor.Sync();
  const long pequena = MemoriaResidente(motor.Pid());
  EXPECT_LT(pequena, grande - 150 * 1024) << "kB with 200 MB " << grande << ", with 2 MB " << pequena;
  EXPECT_EQ(LineaHash(motor), "option name Hash type spin default 2 min 2 max 2048");

  motor.Send("quit");
  EXPECT_EQ(motor.Wait(), 0);
}

// The engine under an address-space limit that holds the default table but not 1 GB.
TEST(OpcionHash, FailedAllocationEndsTheProgramCleanly) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#else
  EngineProcess motor("", {"-c", std::string("ulimit -v 400000 && exec ") + ORBENIL_BINARY}, "/bin/sh");
  motor.Sync();
  motor.Send("setoption name Hash value 1024");
  const auto lineas = motor.ReadUntil("Insufficient memory for hash table.");
  ASSERT_FALSE(lineas.empty());
  // The program ends after that command, without touching the missing table, and says
  // that it failed.
  EXPECT_EQ(motor.Wait(), 1);
#endif
}

// A limit that holds the engine (about 15 MB) but not its default 16 MB table: the start-up
// reset and shutdown run without a table, and the program ends with status 1.
TEST(OpcionHash, FailedAllocationAtStartUp) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#else
  EngineProcess motor("", {"-c", std::string("ulimit -v 22000 && exec ") + ORBENIL_BINARY}, "/bin/sh");
  std::string linea;
  bool mensaje = false;
  while (motor.ReadLine(linea, 10000))
    if (linea == "Insufficient memory for hash table.") mensaje = true;
  EXPECT_TRUE(mensaje);
  EXPECT_EQ(motor.Wait(), 1);
#endif
}

}  // namespace
