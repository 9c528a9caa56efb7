// The program of the engine_link_check target: every object of the engine library linked
// with nothing of the game or the program, so that an engine file that refers to a game
// symbol (an `extern` declaration that the include check cannot see) fails the link.
int main() {
  return 0;
}
