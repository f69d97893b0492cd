// varid-probe: the window's helper that probes its share of a long list of added files with the
// media library, in a process of its own (see sources/parallel_probe.h). Its parent writes the
// files to its standard input and reads the outcomes from its standard output.
#include "sources/parallel_probe.h"

#include <unistd.h>

int main() {
    return TParallelProbe::ServeChild(STDIN_FILENO, STDOUT_FILENO);
}
