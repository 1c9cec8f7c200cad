#pragma once
// The one embedded interpreter of the process and its global lock.
//
// After start-up no thread holds the interpreter lock: every entry into Python (console, batch
// scripts, simulation tasks, contexts) takes it with PythonGilLock, and native code that waits
// for another thread which may run Python releases it with PythonGilRelease while it waits.

namespace Termivo
{

/// Registers the module "Termivo" (with the "MainFrame" methods) and starts the interpreter;
/// then releases the interpreter lock on the calling thread. Call once, from the thread that
/// will later call finalizePython. Returns false (and does nothing) when the interpreter is
/// already running.
bool initializePython();

/// Ends the interpreter started by initializePython, on the same thread. Every context must be
/// gone and no other thread may be using Python. Does nothing when it is not running.
void finalizePython();

/// Whether the interpreter is running.
bool isPythonRunning();

/// Holds the interpreter lock for its lifetime (nests freely on one thread). The interpreter
/// must be running.
class PythonGilLock
{
public:
    PythonGilLock();
    ~PythonGilLock();
    PythonGilLock(const PythonGilLock&) = delete;
    PythonGilLock& operator=(const PythonGilLock&) = delete;

private:
    int state;
};

/// Lets other threads run Python while the calling thread waits in native code; takes the lock
/// back at the end. Does nothing when the calling thread does not hold the lock.
class PythonGilRelease
{
public:
    PythonGilRelease();
    ~PythonGilRelease();
    PythonGilRelease(const PythonGilRelease&) = delete;
    PythonGilRelease& operator=(const PythonGilRelease&) = delete;

private:
    void* savedThread;
};

} // namespace Termivo
