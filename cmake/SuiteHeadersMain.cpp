// Nothing to run: the program only carries the headers the suites share, compiled once.
int main()
{
    return 0;
}
