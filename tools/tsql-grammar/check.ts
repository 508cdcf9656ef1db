// Parses T-SQL scripts batch by batch with the grammars-v4 T-SQL grammar, as SQL Server compiles them,
// and each text a batch builds and runs through EXEC as a batch of its own.
// A batch ends at a line holding only GO [count], as sqlcmd reads it (not inside a comment or a string).
// A text run by EXEC (@var), EXEC (N'...' + @var) or sp_executesql is worked out from the batch as the
// server would build it: its literals with '' undoubled, REPLACE and CONCAT applied; where a value
// depends on what the batch cannot know here (COL_LENGTH, OBJECT_ID, ...), each way it can be set is
// parsed. A text that cannot be worked out is a failure of its own.
// A trigger's UPDATE(column), which SQL Server takes and the grammar does not, is read as a predicate
// of the grammar's own on the same column; the rest of its batch is parsed as any other.
// With --objects=LIST (one Db..name a line: what the server has before the scripts run), every name a
// batch reads or creates is resolved in the database it runs in: its USE section, the database a
// three-part name gives, for a text run by EXEC the database in force where the EXEC runs. A name
// resolves to what LIST holds or what a script creates in that database, by the batch's end in the
// order the files are given (by any batch, where the batch first asks OBJECT_ID whether it is there).
// Usage: node check.js [--objects=LIST] FILE.sql...   (files in the order they are run)
// Prints one line per batch or text that does not parse (FILE:LINE: where, message | the line), and
// one per name that does not resolve, and a last line with what was parsed (and what was resolved);
// exits 1 if any failed.
import * as fs from 'fs';
import { CharStream, CommonTokenStream, Token, BaseErrorListener, BailErrorStrategy, PredictionMode, ParserRuleContext, ParseTree, TerminalNode } from 'antlr4ng';
import { TSqlLexer } from './gen/TSqlLexer';
import {
  TSqlParser, Tsql_fileContext, Declare_statementContext, Declare_localContext, Set_statementContext, Select_list_elemContext,
  Fetch_cursorContext, Execute_parameterContext, Execute_statementContext, Execute_bodyContext, Execute_var_stringContext,
  If_statementContext, ExpressionContext, Primitive_expressionContext, Primitive_constantContext, ConstantContext,
  Case_expressionContext, Bracket_expressionContext, Unary_operator_expressionContext, BUILT_IN_FUNCContext, REPLACEContext,
  CONCATContext, Search_conditionContext, PredicateContext, Go_statementContext, CONVERTContext, CERTENCODEDContext,
  Use_statementContext, Create_tableContext, Create_viewContext, Create_or_alter_procedureContext, Create_or_alter_functionContext,
  Create_or_alter_dml_triggerContext, Query_specificationContext, Create_sequenceContext, Create_typeContext, Full_table_nameContext,
  Table_nameContext, Full_column_nameContext, AsteriskContext, Security_statementContext, Scalar_function_nameContext,
  SCALAR_FUNCTIONContext, Table_source_itemContext, Drop_signatureContext, Enable_triggerContext, Disable_triggerContext,
  Alter_tableContext, Table_aliasContext, Common_table_expressionContext, Id_Context, OBJECT_IDContext,
} from './gen/TSqlParser';

const GO = /^\s*go(\s+\d+)?\s*(--.*)?$/i;

function batches(file: string): { start: number; text: string }[] {
  const lines = fs.readFileSync(file, 'utf8').replace(/^\uFEFF/, '').replace(/\r/g, '').split('\n');
  const out: { start: number; text: string }[] = [];
  let cur: string[] = [], start = 1, inStr: string | null = null, inCmt = 0;
  lines.forEach((line, k) => {
    const n = k + 1;
    if (inStr === null && inCmt === 0 && GO.test(line)) { out.push({ start, text: cur.join('\n') }); cur = []; start = n + 1; return; }
    for (let i = 0; i < line.length;) {
      const c = line[i], two = line.slice(i, i + 2);
      if (inCmt) { if (two === '/*') { inCmt++; i += 2; } else if (two === '*/') { inCmt--; i += 2; } else i++; continue; }
      if (inStr) { if (c === inStr) { if (line[i + 1] === inStr) { i += 2; continue; } inStr = null; } i++; continue; }
      if (two === '--') break;
      if (two === '/*') { inCmt = 1; i += 2; continue; }
      if (c === "'") inStr = "'"; else if (c === '[') inStr = ']'; else if (c === '"') inStr = '"';
      i++;
    }
    cur.push(line);
  });
  if (cur.join('\n').trim()) out.push({ start, text: cur.join('\n') });
  return out.filter(b => b.text.trim());
}

// A trigger may test UPDATE(column) (whether the statement that fired it wrote the column), which
// the grammar does not know: in a batch that creates or alters a trigger, each such test in a
// condition is read as EXISTS (SELECT column), on the same line, so that the whole batch is parsed
// as any other. Elsewhere UPDATE(column) is left as written (the server takes it only in a trigger).
function withTriggerUpdateTests(text: string): string {
  const lexer = new TSqlLexer(CharStream.fromString(text));
  lexer.removeErrorListeners();
  const tokens = lexer.getAllTokens().filter(t => t.channel === 0);
  const T = TSqlLexer;
  let k = 0;
  if (tokens[k]?.type === T.CREATE) {
    k++;
    if (tokens[k]?.type === T.OR && tokens[k + 1]?.type === T.ALTER) k += 2;
  } else if (tokens[k]?.type === T.ALTER) k++;
  if (k === 0 || tokens[k]?.type !== T.TRIGGER) return text;
  const inCondition = new Set<number>([T.IF, T.WHILE, T.OR, T.AND, T.NOT, T.LR_BRACKET]);
  const column = /^(\[(?:[^\]]|\]\])+\]|"[^"]+"|[A-Za-z_#][\w#$@]*)$/;
  let out = text;
  // From the end, so that the places found before stay right.
  for (let i = tokens.length - 4; i >= 1; i--) {
    const [u, open, name, close] = tokens.slice(i, i + 4);
    if (u.type !== T.UPDATE || open.type !== T.LR_BRACKET || close.type !== T.RR_BRACKET || !column.test(name.text ?? '')
      || !inCondition.has(tokens[i - 1].type)) continue;
    const lineBreaks = out.slice(u.start, close.stop + 1).replace(/[^\n]/g, '');
    out = out.slice(0, u.start) + `EXISTS (SELECT ${name.text})` + lineBreaks + out.slice(close.stop + 1);
  }
  return out;
}

// Three statements on certificates that SQL Server takes and the grammar does not know (or spells
// otherwise), each read as the grammar's own statement of the same shape, on the same lines:
// ADD [COUNTER] SIGNATURE TO m BY CERTIFICATE c [WITH PASSWORD = '...'] [, ...] as DROP [COUNTER]
// SIGNATURE FROM m BY CERTIFICATE c [, ...]; CREATE CERTIFICATE c FROM BINARY = 0x... as FROM FILE =
// '0x...'; ALTER CERTIFICATE c REMOVE PRIVATE KEY as the grammar's REMOVE PRIVATE_KEY. Anything
// else in them is left as written, for the grammar to judge.
function withCertificateStatements(text: string): string {
  const lexer = new TSqlLexer(CharStream.fromString(text));
  lexer.removeErrorListeners();
  const tokens = lexer.getAllTokens().filter(t => t.channel === 0);
  const T = TSqlLexer;
  const edits: { start: number; stop: number; by: string }[] = [];
  const is = (k: number, type: number) => tokens[k]?.type === type;
  for (let i = 0; i < tokens.length; i++) {
    if (is(i, T.ADD)) {
      let k = i + 1;
      if (is(k, T.COUNTER)) k++;
      if (!is(k, T.SIGNATURE) || !is(k + 1, T.TO)) continue;
      edits.push({ start: tokens[i].start, stop: tokens[i].stop, by: 'DROP' });
      edits.push({ start: tokens[k + 1].start, stop: tokens[k + 1].stop, by: 'FROM' });
      // The module's name and its list of certificates and keys, each password dropped.
      const inList = new Set<number>([T.DOT, T.BY, T.COMMA, T.CERTIFICATE, T.ASYMMETRIC, T.KEY]);
      for (k += 2; k < tokens.length; k++) {
        if (is(k, T.WITH) && is(k + 1, T.PASSWORD) && is(k + 2, T.EQUAL) && is(k + 3, T.STRING)) {
          edits.push({ start: tokens[k].start, stop: tokens[k + 3].stop, by: '' });
          k += 3;
          continue;
        }
        const name = !inList.has(tokens[k].type) && tokens[k].type !== T.SEMI && tokens[k].type !== T.WITH
          && (tokens[k - 1].type === T.TO || tokens[k - 1].type === T.DOT || tokens[k - 1].type === T.CERTIFICATE
            || tokens[k - 1].type === T.KEY);
        if (!inList.has(tokens[k].type) && !name) break;
      }
      i = k - 1;
      continue;
    }
    if (is(i, T.CREATE) && is(i + 1, T.CERTIFICATE)) {
      let k = i + 3;
      if (is(k, T.AUTHORIZATION)) k += 2;
      if (is(k, T.FROM) && is(k + 1, T.BINARY_KEYWORD) && is(k + 2, T.EQUAL) && is(k + 3, T.BINARY)) {
        edits.push({ start: tokens[k + 1].start, stop: tokens[k + 1].stop, by: 'FILE' });
        edits.push({ start: tokens[k + 3].start, stop: tokens[k + 3].stop, by: `'${tokens[k + 3].text}'` });
      }
      continue;
    }
    if (is(i, T.ALTER) && is(i + 1, T.CERTIFICATE) && is(i + 3, T.REMOVE) && is(i + 4, T.PRIVATE) && is(i + 5, T.KEY))
      edits.push({ start: tokens[i + 4].start, stop: tokens[i + 5].stop, by: 'PRIVATE_KEY' });
  }
  let out = text;
  // From the end, so that the places found before stay right; each keeps the line breaks it spans.
  for (const e of edits.sort((a, b) => b.start - a.start)) {
    const lineBreaks = out.slice(e.start, e.stop + 1).replace(/[^\n]/g, '');
    out = out.slice(0, e.start) + e.by + lineBreaks + out.slice(e.stop + 1);
  }
  return out;
}

// A token stream that remembers the furthest token the parser looked at. Where a statement cannot
// go on, the parser may report the error back at the start of a choice it had looked past (a
// derived table's FROM for a fault lines below): the furthest token looked at before the first error
// is where the text stopped making sense.
class FurthestTokenStream extends CommonTokenStream {
  furthest: Token | null = null;
  override LT(k: number): Token | null {
    const t = super.LT(k);
    if (t && (!this.furthest || t.tokenIndex > this.furthest.tokenIndex)) this.furthest = t;
    return t;
  }
}

// The parse of one batch: its tree, or its first error (line within the batch, message).
function parse(text: string): { tree?: Tsql_fileContext; error?: { line: number; msg: string } } {
  // Fast pass (SLL, stop at the first error); only a batch that fails it is parsed again in full LL.
  const fast = new TSqlParser(new CommonTokenStream(new TSqlLexer(CharStream.fromString(text))));
  fast.removeErrorListeners(); fast.errorHandler = new BailErrorStrategy();
  fast.interpreter.predictionMode = PredictionMode.SLL;
  try { return { tree: fast.tsql_file() }; } catch { /* parse again below */ }
  const errs: { line: number; msg: string }[] = [];
  let stream: FurthestTokenStream | undefined;
  const listener = new (class extends BaseErrorListener {
    syntaxError(_r: any, offending: any, line: number, _col: number, msg: string) {
      const furthest = stream?.furthest;
      if (!errs.length && offending instanceof Object && 'tokenIndex' in offending && furthest
        && furthest.tokenIndex > (offending as Token).tokenIndex && furthest.line > line) {
        const near = furthest.type === Token.EOF ? 'the end of the batch' : `'${furthest.text}'`;
        errs.push({ line: furthest.line, msg: `cannot go on at ${near} (${msg})` });
        return;
      }
      errs.push({ line, msg });
    }
  })();
  const lexer = new TSqlLexer(CharStream.fromString(text));
  lexer.removeErrorListeners(); lexer.addErrorListener(listener);
  stream = new FurthestTokenStream(lexer);
  const parser = new TSqlParser(stream);
  parser.removeErrorListeners(); parser.addErrorListener(listener);
  const tree = parser.tsql_file();
  return errs.length ? { error: errs[0] } : { tree };
}

// What a variable holds in one way the batch can run.
type Value = { text: string } | { number: number } | 'null' | 'unknown';
type World = { vars: Map<string, Value>; chose: string[] };
const UNKNOWN: Value = 'unknown';

function shown(v: Value): string {
  if (v === 'null' || v === 'unknown') return v === 'null' ? 'NULL' : '?';
  if ('number' in v) return String(v.number);
  const t = v.text.length > 40 ? v.text.slice(0, 37) + '...' : v.text;
  return "N'" + t.replace(/'/g, "''").replace(/\s+/g, ' ') + "'";
}

function literal(token: string): Value {
  if (/^N?'/i.test(token)) return { text: token.replace(/^N/i, '').slice(1, -1).replace(/''/g, "'") };
  if (/^\d+(\.\d*)?$|^\.\d+$/.test(token)) return { number: Number(token) };
  return UNKNOWN;
}

// SQL Server's default collation compares text without regard to case, and REPLACE finds so too.
function replaceAll(input: string, find: string, by: string): string {
  if (!find) return input;
  return input.replace(new RegExp(find.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'), 'gi'), () => by);
}

function product(lists: Value[][]): Value[][] {
  return lists.reduce<Value[][]>((acc, list) => acc.flatMap(a => list.map(v => [...a, v])), [[]]);
}

function unique(values: Value[]): Value[] {
  const seen = new Set<string>();
  return values.filter(v => { const k = JSON.stringify(v); if (seen.has(k)) return false; seen.add(k); return true; });
}

// Each value an expression can have in a world; 'unknown' for what the batch cannot tell.
function evaluate(e: ParseTree | null | undefined, w: World): Value[] {
  if (!e) return [UNKNOWN];
  if (e instanceof ExpressionContext) {
    const parts = e.expression();
    if (parts.length === 2 && e.PLUS()) {
      return unique(product([evaluate(parts[0], w), evaluate(parts[1], w)]).map(([a, b]) => {
        if (a === 'null' || b === 'null') return 'null';
        if (a === 'unknown' || b === 'unknown') return UNKNOWN;
        if ('text' in a && 'text' in b) return { text: a.text + b.text };
        if ('number' in a && 'number' in b) return { number: a.number + b.number };
        return UNKNOWN;
      }));
    }
    if (parts.length !== 0 || e.getChildCount() !== 1) return [UNKNOWN];
    return evaluate(e.getChild(0), w);
  }
  if (e instanceof Primitive_expressionContext) {
    if (e.NULL_()) return ['null'];
    const id = e.LOCAL_ID();
    if (id) return [w.vars.get(id.getText().toLowerCase()) ?? UNKNOWN];
    return evaluate(e.primitive_constant(), w);
  }
  if (e instanceof Primitive_constantContext || e instanceof ConstantContext) return [literal(e.getText())];
  if (e instanceof Bracket_expressionContext) return evaluate(e.expression(), w);
  if (e instanceof Unary_operator_expressionContext) {
    return evaluate(e.expression(), w).map(v => (typeof v === 'object' && 'number' in v && e.MINUS() ? { number: -v.number } : e.MINUS() ? UNKNOWN : v));
  }
  if (e instanceof BUILT_IN_FUNCContext) {
    const f = e.built_in_functions();
    if (f instanceof REPLACEContext) {
      return unique(product([evaluate(f._input, w), evaluate(f._replacing, w), evaluate(f._with_, w)]).map(([a, b, c]) => {
        if (a === 'null' || b === 'null' || c === 'null') return 'null';
        if (a === 'unknown' || b === 'unknown' || c === 'unknown') return UNKNOWN;
        const text = (v: Value) => (typeof v === 'object' && 'text' in v ? v.text : String((v as { number: number }).number));
        return { text: replaceAll(text(a), text(b), text(c)) };
      }));
    }
    // A certificate's public key as a text (CONVERT(NVARCHAR(MAX), CERTENCODED(id), 1)): a binary
    // literal, 0x and its hex digits, whatever the key; one stands for all.
    if (f instanceof CONVERTContext && f._style?.getText() === '1' && /char/i.test(f._convert_data_type?.getText() ?? '')) {
      let inner: ParseTree | null = f._convert_expression ?? null;
      while (inner instanceof ExpressionContext && inner.getChildCount() === 1) inner = inner.getChild(0);
      if (inner instanceof BUILT_IN_FUNCContext && inner.built_in_functions() instanceof CERTENCODEDContext) return [{ text: '0x00' }];
      return [UNKNOWN];
    }
    if (f instanceof CONCATContext) {
      return unique(product(f.expression().map(x => evaluate(x, w))).map(args => {
        if (args.some(a => a === 'unknown')) return UNKNOWN;
        return { text: args.map(a => (a === 'null' ? '' : 'text' in (a as object) ? (a as { text: string }).text : String((a as { number: number }).number))).join('') };
      }));
    }
    return [UNKNOWN];
  }
  if (e instanceof Case_expressionContext) {
    const out: Value[] = [];
    const searched = e.switch_search_condition_section();
    const simple = e.switch_section();
    const sections = searched.length
      ? searched.map(s => ({ when: () => condition(s.search_condition(), w), then: s.expression() }))
      : simple.map(s => ({
          when: () => {
            const [whenExpr, thenExpr] = s.expression();
            void thenExpr;
            return equalAll(evaluate(e._caseExpr, w), evaluate(whenExpr, w));
          },
          then: s.expression(1),
        }));
    for (const s of sections) {
      const holds = s.when();
      if (holds === false) continue;
      out.push(...evaluate(s.then, w));
      if (holds === true) return unique(out);
    }
    out.push(...(e._elseExpr ? evaluate(e._elseExpr, w) : ['null' as Value]));
    return unique(out);
  }
  return [UNKNOWN];
}

function compare(a: Value, b: Value): number | undefined {
  if (typeof a !== 'object' || typeof b !== 'object') return undefined;
  if ('number' in a && 'number' in b) return a.number - b.number;
  if ('text' in a && 'text' in b) {
    const x = a.text.replace(/ +$/, '').toLowerCase(), y = b.text.replace(/ +$/, '').toLowerCase();
    return x < y ? -1 : x > y ? 1 : 0;
  }
  return undefined;
}

function equalAll(as: Value[], bs: Value[]): boolean | undefined {
  const results = product([as, bs]).map(([a, b]) => compare(a, b));
  if (results.some(r => r === undefined)) return undefined;
  if (results.every(r => r === 0)) return true;
  if (results.every(r => r !== 0)) return false;
  return undefined;
}

// Whether a condition holds in a world: true, false, or undefined when the batch cannot tell.
function condition(c: Search_conditionContext | null, w: World): boolean | undefined {
  if (!c) return undefined;
  const inner = c.search_condition();
  let result: boolean | undefined;
  if (c.AND() && inner.length === 2) {
    const a = condition(inner[0], w), b = condition(inner[1], w);
    return a === false || b === false ? false : a === true && b === true ? true : undefined;
  }
  if (c.OR() && inner.length === 2) {
    const a = condition(inner[0], w), b = condition(inner[1], w);
    return a === true || b === true ? true : a === false && b === false ? false : undefined;
  }
  if (inner.length === 1) result = condition(inner[0], w);
  else result = predicate(c.predicate(), w);
  if (result === undefined) return undefined;
  return c.NOT().length % 2 ? !result : result;
}

function predicate(p: PredicateContext | null, w: World): boolean | undefined {
  if (!p) return undefined;
  const sides = p.expression();
  const op = p.comparison_operator()?.getText();
  if (op && sides.length === 2 && !p.subquery()) {
    const outcomes = product([evaluate(sides[0], w), evaluate(sides[1], w)]).map(([a, b]) => {
      if (a === 'null' || b === 'null') return false;
      const r = compare(a, b);
      if (r === undefined) return undefined;
      switch (op) {
        case '=': return r === 0;
        case '<>': case '!=': return r !== 0;
        case '<': return r < 0;
        case '>': return r > 0;
        case '<=': return r <= 0;
        case '>=': return r >= 0;
        default: return undefined;
      }
    });
    return outcomes.every(o => o === true) ? true : outcomes.every(o => o === false) ? false : undefined;
  }
  const nullness = p.null_notnull();
  if (nullness && sides.length === 1) {
    const values = evaluate(sides[0], w);
    if (values.some(v => v === 'unknown')) return undefined;
    const isNull = values.map(v => v === 'null');
    const holds = (n: boolean) => (nullness.NOT() ? !n : n);
    return isNull.every(n => holds(n)) ? true : isNull.every(n => !holds(n)) ? false : undefined;
  }
  return undefined;
}

function cloneWorlds(ws: World[]): World[] {
  return ws.map(w => ({ vars: new Map(w.vars), chose: [...w.chose] }));
}

// Sets a variable in every world: one world for each value it can take.
function assign(ws: World[], name: string, value: (w: World) => Value[]): World[] {
  const key = name.toLowerCase();
  return ws.flatMap(w => {
    const values = value(w);
    return values.map(v => {
      const vars = new Map(w.vars);
      vars.set(key, v);
      return { vars, chose: values.length > 1 ? [...w.chose, `${name} = ${shown(v)}`] : [...w.chose] };
    });
  });
}

// A text run by EXEC: where (line, and token of the EXEC), every way it is built, and the database
// it runs in where the EXEC names one (Db.sys.sp_executesql).
type Text = { line: number; index: number; texts: { text: string; chose: string[] }[]; unknown?: string; database?: string };

// The texts a batch runs through EXEC, in the order they run, each with every way it can be built.
function textsRun(tree: ParseTree): Text[] {
  const found: Text[] = [];
  const walk = (node: ParseTree, ws: World[]): World[] => {
    if (node instanceof TerminalNode) return ws;
    if (node instanceof If_statementContext) {
      const branches = node.sql_clauses();
      const decided = ws.map(w => condition(node.search_condition(), w));
      let out: World[] = [];
      const thenWorlds = ws.filter((_, i) => decided[i] !== false);
      const elseWorlds = ws.filter((_, i) => decided[i] !== true);
      if (thenWorlds.length) out = out.concat(walk(branches[0], cloneWorlds(thenWorlds)));
      if (elseWorlds.length) out = out.concat(branches[1] ? walk(branches[1], cloneWorlds(elseWorlds)) : elseWorlds);
      return out;
    }
    if (node instanceof Declare_localContext) {
      const value = node.expression();
      return assign(ws, node.LOCAL_ID().getText(), w => (value ? evaluate(value, w) : ['null']));
    }
    if (node instanceof Declare_statementContext && node.LOCAL_ID()) {
      return assign(ws, node.LOCAL_ID()!.getText(), () => ['null']);
    }
    if (node instanceof Set_statementContext && node.LOCAL_ID()) {
      const id = node.LOCAL_ID()!.getText();
      const value = node.expression();
      if (node.assignment_operator()?.getText() === '+=') {
        return assign(ws, id, w => product([[w.vars.get(id.toLowerCase()) ?? UNKNOWN], evaluate(value, w)]).map(([a, b]) =>
          typeof a === 'object' && typeof b === 'object' && 'text' in a && 'text' in b ? { text: a.text + b.text } : UNKNOWN));
      }
      if (node.EQUAL() && value && !node.id_() && !node.CURSOR()) return assign(ws, id, w => evaluate(value, w));
      return assign(ws, id, () => [UNKNOWN]);
    }
    if (node instanceof Select_list_elemContext && node.LOCAL_ID()) return assign(ws, node.LOCAL_ID()!.getText(), () => [UNKNOWN]);
    if (node instanceof Fetch_cursorContext) return node.LOCAL_ID().reduce((acc, id) => assign(acc, id.getText(), () => [UNKNOWN]), ws);
    if (node instanceof Execute_parameterContext && node.LOCAL_ID() && (node.OUTPUT() || node.OUT()))
      return assign(ws, node.LOCAL_ID()!.getText(), () => [UNKNOWN]);
    if (node instanceof Execute_statementContext) {
      const run = textOf(node.execute_body(), ws);
      if (run) found.push({ line: node.start!.line, index: node.start!.tokenIndex, ...run });
    }
    let cur = ws;
    for (let i = 0; i < (node as ParserRuleContext).getChildCount(); i++) cur = walk((node as ParserRuleContext).getChild(i)!, cur);
    return cur;
  };
  walk(tree, [{ vars: new Map(), chose: [] }]);
  return found;
}

// The text an EXEC runs: EXEC (string or variable [+ ...]) or sp_executesql's statement; none for a
// procedure called by name.
function textOf(body: Execute_bodyContext, ws: World[]): Omit<Text, 'line' | 'index'> | undefined {
  let terms: ParseTree[] = [];
  let database: string | undefined;
  if (body.LR_BRACKET()) {
    const collect = (v: Execute_var_stringContext) => {
      for (let i = 0; i < v.getChildCount(); i++) {
        const c = v.getChild(i)!;
        if (c instanceof Execute_var_stringContext) collect(c);
        else if (c instanceof TerminalNode && (c.symbol.type === TSqlParser.LOCAL_ID || c.symbol.type === TSqlParser.STRING)) terms.push(c);
      }
    };
    body.execute_var_string().forEach(collect);
  } else {
    const called = body.func_proc_name_server_database_schema();
    const name = called?.getText().toLowerCase() ?? '';
    if (!/(^|\.)sp_executesql$/.test(name)) return undefined;
    const parts = called ? nameParts(called) : [];
    if (parts.length >= 3 && parts[parts.length - 3]) database = parts[parts.length - 3];
    const first = body.execute_statement_arg()?.execute_statement_arg_unnamed()?._value
      ?? body.execute_statement_arg()?.execute_statement_arg_named(0)?._value;
    if (!first) return { texts: [], unknown: 'sp_executesql without its statement' };
    const c = first.LOCAL_ID() ?? first.constant();
    if (!c) return { texts: [], unknown: first.getText() };
    terms = [c];
  }
  const texts: { text: string; chose: string[] }[] = [];
  for (const w of ws) {
    let built: { text: string }[] = [{ text: '' }];
    for (const t of terms) {
      const values = t instanceof TerminalNode && t.symbol.type === TSqlParser.LOCAL_ID
        ? [w.vars.get(t.getText().toLowerCase()) ?? UNKNOWN]
        : [literal(t.getText())];
      const next: { text: string }[] = [];
      for (const b of built) for (const v of values) {
        if (typeof v !== 'object' || !('text' in v))
          return { texts: [], unknown: t.getText() + (v === 'null' ? ' is NULL' : ' is not set from texts the batch holds') };
        next.push({ text: b.text + v.text });
      }
      built = next;
    }
    for (const b of built) if (!texts.some(x => x.text === b.text)) texts.push({ text: b.text, chose: w.chose });
  }
  return { texts, database };
}

// SQL Server compiles a CREATE of a procedure, function, trigger or view only as the first and only
// statement of its batch; the grammar reads a run of statements as several batches, so the tree
// tells: the line of such a CREATE that shares its batch, if any.
function routineNotAlone(tree: Tsql_fileContext): { line: number; what: string } | undefined {
  const parts = tree.batch();
  if (parts.length < 2) return undefined;
  for (const b of parts) {
    const routine = b.batch_level_statement();
    if (routine) {
      const what = routine.create_or_alter_procedure() ? 'PROCEDURE' : routine.create_or_alter_function() ? 'FUNCTION'
        : routine.create_or_alter_trigger() ? 'TRIGGER' : 'VIEW';
      return { line: routine.start!.line, what: `CREATE ${what}` };
    }
  }
  return undefined;
}

// A procedure's or trigger's body runs to the end of its batch: after a body written as one
// BEGIN ... END or one BEGIN TRY ... END CATCH (after its SET options, such as SET NOCOUNT ON), a
// statement in the same batch becomes part of it (a GO is missing), which the server takes without a
// word. The line of the first such statement, and of the END before it.
function swallowedByRoutine(tree: Tsql_fileContext): { line: number; end: number; what: string } | undefined {
  for (const b of tree.batch()) {
    const routine = b.batch_level_statement();
    if (!routine) continue;
    const procedure = routine.create_or_alter_procedure();
    const trigger = routine.create_or_alter_trigger();
    const body = procedure?.sql_clauses()
      ?? trigger?.create_or_alter_dml_trigger()?.sql_clauses() ?? trigger?.create_or_alter_ddl_trigger()?.sql_clauses() ?? [];
    const statements = body.filter(c => !(c.getChildCount() === 1 && c.SEMI()));
    let k = 0;
    while (k < statements.length && statements[k].another_statement()?.set_statement()?.set_special()) k++;
    const closing = statements[k]?.cfl_statement();
    if (k + 1 >= statements.length || !(closing?.block_statement() || closing?.try_catch_statement())) continue;
    return { line: statements[k + 1].start!.line, end: statements[k].stop!.line, what: procedure ? 'PROCEDURE' : 'TRIGGER' };
  }
  return undefined;
}

function hasGo(node: ParseTree): boolean {
  if (node instanceof Go_statementContext) return true;
  if (node instanceof TerminalNode) return false;
  for (let i = 0; i < (node as ParserRuleContext).getChildCount(); i++) if (hasGo((node as ParserRuleContext).getChild(i)!)) return true;
  return false;
}

// --- Names, resolved in the database each batch runs in ---

// A name as written, one part a piece ("Billing..tbX" is Billing, '', tbX), its quotes taken off.
function unquoted(id: string): string {
  if (/^\[.*\]$/s.test(id)) return id.slice(1, -1).replace(/\]\]/g, ']');
  if (/^".*"$/s.test(id)) return id.slice(1, -1).replace(/""/g, '"');
  return id;
}

function nameParts(node: ParseTree): string[] {
  const parts = [''];
  const walk = (n: ParseTree) => {
    if (n instanceof TerminalNode) {
      if (n.symbol.type === TSqlLexer.DOT) parts.push('');
      else parts[parts.length - 1] += unquoted(n.getText());
      return;
    }
    for (let i = 0; i < n.getChildCount(); i++) walk(n.getChild(i)!);
  };
  walk(node);
  return parts;
}

// A name in a string (OBJECT_ID(N'dbo.tbX')), one part a piece.
function namePartsOfText(text: string): string[] {
  return (text.match(/\[(?:[^\]]|\]\])*\]|"[^"]*"|[^.]+|(?<=\.)(?=\.)/g) ?? []).map(p => unquoted(p.trim()));
}

// The server's own procedures, which every database finds (by name, or under sys).
const SYSTEM_PROCEDURES = new Set([
  'sp_executesql', 'sp_addrolemember', 'sp_droprolemember', 'sp_addextendedproperty', 'sp_getapplock', 'sp_releaseapplock',
  'sp_rename', 'sp_recompile', 'sp_refreshsqlmodule', 'sp_refreshview', 'sp_set_session_context', 'sp_settriggerorder',
]);
const BUILT_IN_TABLE_FUNCTIONS = new Set(['string_split', 'generate_series']);

type NameUse = {
  parts: string[];
  database: string | null;  // in force where it stands (lower case), null before any USE
  line: number;             // within the text parsed
  creates: boolean;
  triggerTarget?: boolean;  // the table a trigger is made on
};

type Naming = { uses: NameUse[]; local: Set<string>; tested: Set<string>; useAt: { index: number; database: string }[]; end: string | null };

// What one parsed text names and creates, in the order it stands, each with the database in force
// there; the names it only declares for itself (aliases, common table expressions); the objects it
// asks OBJECT_ID about; and where its USE statements stand.
function namesOf(tree: ParseTree, start: string | null): Naming {
  const naming: Naming = { uses: [], local: new Set(), tested: new Set(), useAt: [], end: start };
  const handled = new Set<ParseTree>();
  let database = start;
  const add = (node: ParseTree | null | undefined, creates: boolean, parts?: string[], triggerTarget = false) => {
    if (!node) return;
    handled.add(node);
    const line = node instanceof TerminalNode ? node.symbol.line : (node as ParserRuleContext).start!.line;
    naming.uses.push({ parts: parts ?? nameParts(node), database, line, creates, triggerTarget });
  };
  const alterOnly = (node: ParserRuleContext) => node.start!.type === TSqlLexer.ALTER;
  const walk = (node: ParseTree) => {
    if (node instanceof TerminalNode) return;
    const ctx = node as ParserRuleContext;
    // A DROP names what may be gone; a signature dropped names the module it is taken from.
    if (ctx.start?.type === TSqlLexer.DROP && ctx.getChild(0) instanceof TerminalNode && !(ctx instanceof Drop_signatureContext)) return;
    if (ctx instanceof Use_statementContext && ctx._database) {
      const spelling = unquoted(ctx._database.getText());
      database = spelling.toLowerCase();
      if (!databaseSpelling.has(database)) databaseSpelling.set(database, spelling);
      naming.useAt.push({ index: ctx.start!.tokenIndex, database });
      return;
    }
    if (ctx instanceof Table_aliasContext) naming.local.add(unquoted(ctx.getText()).toLowerCase());
    if (ctx instanceof Common_table_expressionContext && ctx._expression_name) naming.local.add(unquoted(ctx._expression_name.getText()).toLowerCase());
    if (ctx instanceof OBJECT_IDContext) {
      for (const v of evaluate(ctx._object_name, { vars: new Map(), chose: [] }))
        if (typeof v === 'object' && 'text' in v) {
          const parts = namePartsOfText(v.text);
          const db = parts.length >= 3 && parts[parts.length - 3] ? parts[parts.length - 3].toLowerCase() : database;
          if (db) naming.tested.add(`${db}..${parts[parts.length - 1].toLowerCase()}`);
        }
    }
    if (ctx instanceof Create_tableContext) add(ctx.table_name(), true);
    else if (ctx instanceof Create_viewContext) add(ctx.simple_name(), !alterOnly(ctx));
    else if (ctx instanceof Create_or_alter_procedureContext) add(ctx._procName, !alterOnly(ctx));
    else if (ctx instanceof Create_or_alter_functionContext) add(ctx._funcName, !alterOnly(ctx));
    else if (ctx instanceof Create_or_alter_dml_triggerContext) {
      add(ctx.simple_name(), !alterOnly(ctx));
      add(ctx.table_name(), false, undefined, true);
    } else if (ctx instanceof Create_sequenceContext || ctx instanceof Create_typeContext) {
      const parts = ctx instanceof Create_sequenceContext
        ? [ctx._schema_name?.getText() ?? '', ctx._sequence_name?.getText() ?? ''].map(unquoted)
        : nameParts((ctx as Create_typeContext)._name!);
      add(ctx, true, parts);
    } else if (ctx instanceof Query_specificationContext && ctx._into) add(ctx._into, true);
    else if (ctx instanceof Drop_signatureContext && ctx._module_name)
      add(ctx, false, [ctx._schema_name?.getText() ?? '', ctx._module_name.getText()].map(unquoted));
    else if (ctx instanceof Enable_triggerContext || ctx instanceof Disable_triggerContext) {
      // TRIGGER [s.]t, ... ON [s.]object: each trigger is the object's, in its database.
      let parts = [''];
      const flush = () => { if (parts.some(p => p)) add(ctx, false, parts); parts = ['']; };
      for (let i = 2; i < ctx.getChildCount(); i++) {
        const c = ctx.getChild(i)!;
        if (c instanceof TerminalNode && (c.symbol.type === TSqlLexer.COMMA || c.symbol.type === TSqlLexer.ON)) { flush(); continue; }
        if (c instanceof TerminalNode && c.symbol.type === TSqlLexer.DOT) { parts.push(''); continue; }
        if (c instanceof Id_Context) parts[parts.length - 1] += unquoted(c.getText());
        else if (c instanceof TerminalNode && (c.symbol.type === TSqlLexer.DATABASE || c.symbol.type === TSqlLexer.ALL)) parts = [''];
      }
      flush();
    } else if (ctx instanceof Alter_tableContext && ctx.TRIGGER() && ctx.id_().length) {
      add(ctx.table_name(0), false);
      add(ctx.id_(ctx.id_().length - 1), false, [unquoted(ctx.id_(ctx.id_().length - 1)!.getText())]);
    } else if (ctx instanceof Full_table_nameContext && !handled.has(ctx) && !(ctx.parent instanceof Full_column_nameContext)) add(ctx, false);
    else if (ctx instanceof Table_nameContext && !handled.has(ctx) && !(ctx.parent instanceof AsteriskContext)) {
      const grant = ctx.parent instanceof Security_statementContext ? ctx.parent : null;
      if (!grant || !grant.class_type_for_grant() || /^object$/i.test(grant.class_type_for_grant()!.getText())) add(ctx, false);
    } else if (ctx instanceof Scalar_function_nameContext) {
      // A function called by one name alone is the server's own, but in a FROM.
      const called = ctx.func_proc_name_server_database_schema();
      const inFrom = ctx.parent instanceof SCALAR_FUNCTIONContext && ctx.parent.parent instanceof Table_source_itemContext;
      if (called) {
        const parts = nameParts(called);
        if (parts.length > 1 || (inFrom && !BUILT_IN_TABLE_FUNCTIONS.has(parts[0].toLowerCase()))) add(called, false, parts);
      }
    } else if (ctx instanceof Execute_bodyContext) {
      const called = ctx.func_proc_name_server_database_schema();
      if (called) add(called, false);
    }
    for (let i = 0; i < ctx.getChildCount(); i++) walk(ctx.getChild(i)!);
  };
  walk(tree);
  naming.end = database;
  return naming;
}

// The database in force at a token of a parsed text.
function databaseAt(naming: Naming, start: string | null, index: number): string | null {
  let database = start;
  for (const u of naming.useAt) if (u.index < index) database = u.database;
  return database;
}

// The objects the server has by now, "db..name" in lower case: what LIST holds and what the scripts
// created so far; the names a batch tests with OBJECT_ID wait for the end of the install.
const known = new Set<string>();
const databaseSpelling = new Map<string, string>();
let resolving = false;
let namesSeen = 0, namesUnresolved = 0;

type NameAt = { use: NameUse; file: string; line: number; where: string; tested: Set<string>; local: Set<string> };
let batchNames: NameAt[] = [];
const pendingTested: { at: NameAt; key: string }[] = [];

function keyOf(use: NameUse): { key?: string; skip?: boolean } {
  const p = use.parts.map(x => x.toLowerCase());
  const name = p[p.length - 1];
  const schema = p.length >= 2 ? p[p.length - 2] : '';
  if (!name || name.startsWith('#') || name.startsWith('@') || p.length > 3) return { skip: true };
  if (schema === 'sys' || schema === 'information_schema') return { skip: true };
  if ((p.length === 1 || schema === 'dbo') && SYSTEM_PROCEDURES.has(name) && !use.creates) return { skip: true };
  if (p.length === 1 && !use.creates && (name === 'inserted' || name === 'deleted')) return { skip: true };
  const database = p.length === 3 && p[0] ? p[0] : use.database;
  return database ? { key: `${database}..${name}` } : {};
}

function written(use: NameUse): string {
  return use.parts.map(p => (/^[\w@#$]*$/.test(p) ? p : `[${p}]`)).join('.');
}

function spelled(database: string): string {
  return databaseSpelling.get(database) ?? database;
}

function unresolved(at: NameAt, key: string | undefined, anywhere = false) {
  namesUnresolved++;
  const { use, file, line, where } = at;
  if (!key) {
    console.log(`${file}:${line}: ${where}: ${written(use)} is named before any USE (in the login's default database)`);
    return;
  }
  const database = key.slice(0, key.indexOf('..')), name = key.slice(key.indexOf('..') + 2);
  const elsewhere = [...new Set([...known].filter(k => k.endsWith(`..${name}`) && !k.startsWith(`${database}..`))
    .map(k => spelled(k.slice(0, k.indexOf('..')))))].sort();
  const has = elsewhere.length ? `; ${elsewhere.join(' and ')} ${elsewhere.length > 1 ? 'have' : 'has'} it` : '';
  const by = anywhere ? 'no script creates it there' : 'no script has created it there by then';
  console.log(`${file}:${line}: ${where}: ${written(use)} is not in ${spelled(database)} (not listed as the suite's, and ${by}${has})`);
}

// Resolves what one batch (with the texts it runs) names, once all it creates is known.
function resolveBatch() {
  for (const { use } of batchNames) {
    const { key } = keyOf(use);
    if (use.creates && key) known.add(key);
  }
  const seen = new Set<string>();
  for (const at of batchNames) {
    const { use } = at;
    const { key, skip } = keyOf(use);
    const once = `${at.file}:${at.line}:${written(use)}:${key}`;
    if (skip || (!use.creates && use.parts.length === 1 && at.local.has(use.parts[0].toLowerCase())) || seen.has(once)) continue;
    seen.add(once);
    namesSeen++;
    if (!key) unresolved(at, key);
    else if (use.triggerTarget && use.parts.length === 3 && use.parts[0] && use.database && use.parts[0].toLowerCase() !== use.database) {
      namesUnresolved++;
      console.log(`${at.file}:${at.line}: ${at.where}: a trigger is made in its table's database: ${written(use)} is not in ${spelled(use.database)}`);
    } else if (use.creates || known.has(key)) continue;
    else if (at.tested.has(key)) pendingTested.push({ at, key });
    else unresolved(at, key);
  }
  batchNames = [];
}

// The names a batch asked OBJECT_ID about, in their database by the end of the install.
function resolveTested() {
  for (const { at, key } of pendingTested) if (!known.has(key)) unresolved(at, key, true);
}

const args = process.argv.slice(2);
const objectsArg = args.find(a => a.startsWith('--objects='));
const files = args.filter(a => a !== objectsArg);
if (files.some(f => f.startsWith('--'))) {
  console.error('usage: check.js [--objects=LIST] FILE.sql...   (files in the order they are run)');
  process.exit(2);
}
if (objectsArg) {
  resolving = true;
  for (const line of fs.readFileSync(objectsArg.slice('--objects='.length), 'utf8').split('\n').map(l => l.trim())) {
    if (!line || line.startsWith('#')) continue;
    const parts = namePartsOfText(line);
    if (parts.length !== 3 || !parts[0]) {
      console.error(`${objectsArg.slice('--objects='.length)}: not Db..name: ${line}`);
      process.exit(2);
    }
    known.add(`${parts[0].toLowerCase()}..${parts[2].toLowerCase()}`);
    if (!databaseSpelling.has(parts[0].toLowerCase())) databaseSpelling.set(parts[0].toLowerCase(), parts[0]);
  }
}
let bad = 0, total = 0, texts = 0, badTexts = 0;

// Where a batch that does not parse leaves the database: at its last USE line, if any.
function lastUse(text: string, database: string | null): string | null {
  for (const m of text.matchAll(/^\s*USE\s+\[?(\w+)\]?\s*;?\s*$/gim)) database = m[1].toLowerCase();
  return database;
}

// Checks one batch (or one text run by EXEC): where(k) says what it is, and where its line k is, for
// the message; lineOf maps a line of the text to the script's line; it starts in the database given,
// with the names its batch tested with OBJECT_ID. Returns whether it parsed, and the database in force
// at its end.
function check(file: string, text: string, where: (k: number) => string, lineOf: (k: number) => number, depth: number,
  start: { database: string | null; tested: Set<string> }): { ok: boolean; database: string | null } {
  const { tree, error } = parse(withCertificateStatements(withTriggerUpdateTests(text)));
  const lines = text.split('\n');
  if (error) {
    const offending = (lines[error.line - 1] || '').trim();
    console.log(`${file}:${lineOf(error.line)}: ${where(error.line)}: ${error.msg.slice(0, 160)} | ${offending.slice(0, 120)}`);
    return { ok: false, database: lastUse(text, start.database) };
  }
  const naming = resolving ? namesOf(tree!, start.database) : undefined;
  const tested = new Set([...start.tested, ...(naming?.tested ?? [])]);
  for (const use of naming?.uses ?? [])
    batchNames.push({ use, file, line: lineOf(use.line), where: where(use.line), tested, local: naming!.local });
  const end = { database: naming ? naming.end : lastUse(text, start.database) };
  if (depth > 0 && hasGo(tree!)) {
    console.log(`${file}:${lineOf(1)}: ${where(1)}: GO inside a text run by EXEC (the server does not split it) | ${lines[0].trim().slice(0, 120)}`);
    return { ok: false, ...end };
  }
  const alone = routineNotAlone(tree!);
  if (alone) {
    console.log(`${file}:${lineOf(alone.line)}: ${where(alone.line)}: ${alone.what} is not the first and only statement of its batch | ${(lines[alone.line - 1] || '').trim().slice(0, 120)}`);
    return { ok: false, ...end };
  }
  const swallowed = swallowedByRoutine(tree!);
  if (swallowed) {
    const endLine = depth > 0 ? `its line ${swallowed.end}` : `line ${lineOf(swallowed.end)}`;
    const mend = depth > 0 ? 'the text must end at its END' : 'a GO is missing after its END';
    console.log(`${file}:${lineOf(swallowed.line)}: ${where(swallowed.line)}: follows the END of the ${swallowed.what} at ${endLine} `
      + `in the same batch, so the server would make it part of the ${swallowed.what} (${mend}) | `
      + `${(lines[swallowed.line - 1] || '').trim().slice(0, 120)}`);
    return { ok: false, ...end };
  }
  let ok = true;
  for (const run of textsRun(tree!)) {
    const at = lineOf(run.line);
    const what = `the text EXEC runs at line ${at} (${where(0)})`;
    if (run.unknown !== undefined) {
      texts++; badTexts++; ok = false;
      console.log(`${file}:${at}: ${what}: cannot be worked out from the batch (${run.unknown}) | ${(lines[run.line - 1] || '').trim().slice(0, 120)}`);
      continue;
    }
    // A text runs in the database in force where the EXEC stands (a USE within it lasts for the text).
    const database = run.database?.toLowerCase() ?? (naming ? databaseAt(naming, start.database, run.index) : start.database);
    for (const t of run.texts) {
      texts++;
      const filled = t.chose.length ? `, with ${t.chose.join(', ')}` : '';
      if (!check(file, t.text, (k) => `${what}${filled}${k ? `, its line ${k}` : ''}`, () => at, depth + 1, { database, tested }).ok) { badTexts++; ok = false; }
    }
  }
  return { ok, ...end };
}

for (const f of files) {
  // Each file is a session of its own, in the login's default database until its first USE.
  let database: string | null = null;
  for (const b of batches(f)) {
    total++;
    const checked = check(f, b.text, () => `the batch from line ${b.start}`, (k) => b.start + k - 1, 0, { database, tested: new Set() });
    database = checked.database;
    if (!checked.ok) bad++;
    if (resolving) resolveBatch();
  }
}
if (resolving) resolveTested();
console.log(`${total - bad} of ${total} batches parse, with ${texts - badTexts} of ${texts} texts they run through EXEC`);
if (resolving)
  console.log(namesUnresolved ? `${namesUnresolved} of ${namesSeen} names are not in the database their batch runs in`
    : `all ${namesSeen} names are in the database their batch runs in`);
process.exit(bad || namesUnresolved ? 1 : 0);
