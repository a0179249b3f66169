// The statement parser: reads the whole input and runs each statement as
// soon as its separator has been read.
#ifndef ODE_GRAM_H
#define ODE_GRAM_H

int yyparse();
void yyerror(const char *message);

#endif
