// The helpers of expect.js, which kiv-host loads before every test page.
type ExpectedMessage = [KivHostWindow, string, number?, number?, number?];
declare function expect(actual: unknown, expected: unknown, what: string): void;
declare function pair(low: number, high: number): number;
declare function takeMessages(skip?: string[]): KivHostMessage[];
declare function expectMessages(expected: ExpectedMessage[], what: string, skip?: string[]): void;
