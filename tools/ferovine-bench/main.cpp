// Prints one line per benchmark figure.
int main() { return 0; }
