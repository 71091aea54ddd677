// Varnholt's own main (compiled into this probe under another name), ended at the first
// exposed frame.

#include "FirstFrame.h"

int varnholtMain(int argc, char *argv[]);

BENCH_END_AT_FIRST_FRAME()

int main(int argc, char *argv[])
{
    return varnholtMain(argc, argv);
}
